/*
 * Turns key presses into edits of a number held as text. keyPressEvent reduces a key to one
 * character, and typeChar decides what that does to the text or refuses it with a beep; keys that
 * type nothing go to QLineEdit. The text is the only store: Value parses it on each call and
 * FixedText writes a number back with decimals_ digits, so SetValue, SetDecimals and focusInEvent
 * work by rewriting the text. Without the focus, paintEvent draws DisplayText instead, so the
 * thousand separators it shows are not part of the text.
 */
#include "frame/NumEdit.h"

#include "frame/EventGuard.h"
#include "frame/Services.h"
#include "platform/db/Database.h"
#include "platform/ui/QueryTableModel.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <cmath>

namespace {

const QChar kCopy(0x03);
const QChar kPaste(0x16);
const QChar kCut(0x18);
const QChar kBackspace(0x08);

const db::FormatSettings& formats()
{
    return db::moduleSession().formats;
}

bool isDigit(QChar c)
{
    // ASCII digits only: QChar::isDigit would also accept the digits of other scripts.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The character a key types, as the old key-press event saw it (control characters for
// Backspace and Ctrl+letter); a null character for keys that type nothing.
QChar typedChar(const QKeyEvent* e)
{
    if (e->key() == Qt::Key_Backspace)
        return kBackspace;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    // A letter becomes its place in the alphabet: Ctrl+V gives 21 + 1 = 22 = 0x16, which is
    // kPaste. With Alt held too, the key's text decides, because AltGr can arrive as Ctrl+Alt.
    if (ctrl && !(e->modifiers() & Qt::AltModifier) && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
        return QChar(char16_t(e->key() - Qt::Key_A + 1));
    const QString t = e->text();
    // An Enter or Escape that gets this far counts as typed, so typeChar refuses it with a beep. A
    // Tab falls through to the null character.
    if (t.size() == 1 && (t[0] >= QLatin1Char(' ') || t[0] == QLatin1Char('\r') || t[0] == QLatin1Char('\x1b')))
        return t[0];
    return QChar();
}

} // namespace

TNumEdit::TNumEdit(QWidget* parent)
    : QLineEdit(parent)
{
    KeyDispatcher::Install();
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The line edit's own menu could change the text without going through typeChar.
    setContextMenuPolicy(Qt::NoContextMenu);
}

QString TNumEdit::FixedText(double value) const
{
    return ui::FormatFixed(value, decimals_, formats().decimalSeparator);
}

double TNumEdit::Value() const
{
    const QString t = text();
    // Without this test a text such as NumEdit1 would read as 1.
    if (!objectName().isEmpty() && t == objectName())
        return 0; // the placeholder a form designer leaves
    const QChar ds = formats().decimalSeparator;
    QString kept;
    bool separator = false;
    for (QChar c : t) {
        if (isDigit(c))
            kept += c;
        else if (c == ds && !separator) {
            kept += QLatin1Char('.');
            separator = true;
        }
    }
    // The leading zero lets an empty text read as 0 and ",5" as 0.5.
    double v = (QLatin1Char('0') + kept).toDouble();
    if (!kept.isEmpty() && t.startsWith(QLatin1Char('-')))
        v = -v;
    return v;
}

void TNumEdit::SetValue(double value)
{
    // Digits beyond Decimals are lost here, since Value later reads this text.
    setText(FixedText(value));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::SetDecimals(int decimals)
{
    const double v = Value();
    // Must be set before FixedText runs, which formats with it. Lowering the count and raising it
    // again does not bring the dropped digits back.
    decimals_ = qBound(0, decimals, 255);
    setText(FixedText(v));
    update();
}

void TNumEdit::SetShowSeparator(bool on)
{
    showSeparator_ = on;
    update();
}

void TNumEdit::SetAlignment(Qt::Alignment a)
{
    setAlignment((a & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    update();
}

QString TNumEdit::DisplayText() const
{
    const db::FormatSettings& fs = formats();
    // With two decimals, a comma as separator and a point for thousands, 1234,5 is shown as
    // 1.234,50.
    if (showSeparator_)
        return ui::FormatThousands(Value(), decimals_, fs.decimalSeparator, fs.thousandSeparator);
    return FixedText(Value());
}

void TNumEdit::refuse()
{
    Sounds().beep();
}

void TNumEdit::keyPressEvent(QKeyEvent* e)
{
    const QChar c = typedChar(e);
    if (c.isNull()) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    // Handled even when typeChar refuses it, so the key does not travel on to the parent widget.
    e->accept();
    typeChar(c);
}

void TNumEdit::typeChar(QChar c)
{
    const QChar ds = formats().decimalSeparator;
    QString txt = text();
    const int selLen = int(selectedText().size());
    // An empty text counts as fully selected (0 == 0), so a first minus is simply inserted.
    const bool allSelected = selLen == txt.size();
    // With a selection the edit happens at its left end, while cursorPosition may be its right
    // end.
    const int caret = hasSelectedText() ? selectionStart() : cursorPosition();

    // 1. Filter.
    if (c == QLatin1Char(',') || c == QLatin1Char('.'))
        c = ds;
    const bool allowed
        = isDigit(c) || c == QLatin1Char('-') || c == ds || c == kBackspace || c == kCopy || c == kPaste || c == kCut;
    if (!allowed) {
        refuse();
        return;
    }
    // With the caret before "-5", typing 1 would give "1-5", which Value reads as 15.
    if (Value() < 0 && caret == 0 && selLen == 0 && c != QLatin1Char('-')) {
        refuse(); // nothing may be typed in front of the sign
        return;
    }
    if (c == ds && decimals_ == 0) {
        refuse();
        return;
    }

    // 2. Minus toggles the sign, unless it replaces the whole text.
    if (c == QLatin1Char('-')) {
        if (allSelected) {
            insert(QString(c));
            return;
        }
        // A zero value has no sign to toggle, so the key then does nothing. setText moves the
        // caret to the end, hence its restoration: "12" with the caret at 1 becomes "-12" with the
        // caret at 2.
        const double v = Value();
        if (v > 0) {
            setText(QLatin1Char('-') + txt);
            setCursorPosition(caret + 1);
        } else if (v < 0) {
            setText(txt.mid(1));
            setCursorPosition(qMax(0, caret - 1));
        }
        return;
    }

    // 3. The decimal separator: jump past the one there is, or cut the text so that at most
    // Decimals digits follow the new one.
    if (c == ds) {
        const int sep = int(txt.indexOf(ds));
        if (sep >= 0 && !allSelected) {
            setCursorPosition(sep + 1);
            return;
        }
        // With two decimals, "12345" and the caret at 2, the text is cut to "1234" and the
        // separator then makes it "12,34".
        if (!allSelected && caret + decimals_ < txt.size()) {
            setText(txt.left(caret + decimals_));
            setCursorPosition(caret);
        }
        insert(QString(ds));
        return;
    }

    // 4. With the decimals complete, a digit typed inside them pushes the last one out, and
    // one typed after them is refused. Backspace, copy and cut change no digit count and pass.
    const int sep = int(txt.indexOf(ds));
    const bool grows = isDigit(c) || c == kPaste;
    // With two decimals, typing 9 at caret 2 of "1,23" first drops the 3 and gives "1,92"; at
    // caret 4 it is refused. Digits before the separator are not limited.
    if (grows && sep >= 0 && caret > sep && txt.size() - sep - 1 >= decimals_ && selLen == 0) {
        if (caret < txt.size()) {
            setText(txt.left(txt.size() - 1));
            setCursorPosition(caret);
        } else {
            refuse();
            return;
        }
    }
    if (c == kBackspace)
        backspace();
    else if (c == kCopy)
        copy();
    else if (c == kPaste)
        paste();
    else if (c == kCut)
        cut();
    else
        insert(QString(c));
}

void TNumEdit::ValidateExit()
{
    // Both bounds at 0 mean no range; otherwise the bounds themselves are accepted.
    if (MinValue == 0 && MaxValue == 0)
        return;
    const double v = Value();
    if (v <= MaxValue && v >= MinValue)
        return;
    if (OnOutOfRange)
        OnOutOfRange();
    else
        Sounds().beep();
    selectAll();
    Abort();
}

void TNumEdit::focusInEvent(QFocusEvent* e)
{
    // Normalises what is about to be edited: "1,5" becomes "1,50" with two decimals, and a
    // designer's placeholder becomes zero.
    setText(FixedText(Value()));
    QLineEdit::focusInEvent(e);
    selectAll();
    // The click that gave the focus goes on to place the caret and would clear this selection, so
    // mouseReleaseEvent selects again, once. Later clicks place the caret as usual.
    selectOnClick_ = e->reason() == Qt::MouseFocusReason;
}

void TNumEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // paintEvent chooses by hasFocus(), so the change to the formatted text needs a repaint.
    update();
}

void TNumEdit::mouseReleaseEvent(QMouseEvent* e)
{
    QLineEdit::mouseReleaseEvent(e);
    if (selectOnClick_) {
        selectOnClick_ = false;
        selectAll();
    }
}

bool TNumEdit::event(QEvent* e)
{
    bool handled = false;
    // QLineEdit::event dispatches to the key, focus, mouse and paint handlers above, so this one
    // Guard surrounds them all.
    Guard([&] { handled = QLineEdit::event(e); });
    return handled;
}

void TNumEdit::paintEvent(QPaintEvent* e)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(e);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &p, this);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    const QMargins m = textMargins();
    // Two more pixels on each side keep right-aligned digits off the frame.
    r = r.marginsRemoved(m).adjusted(2, 0, -2, 0);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p.setFont(font());
    p.drawText(r, int(Alignment() | Qt::AlignVCenter), DisplayText());
}
