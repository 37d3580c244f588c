/*
 * Walks a window and its descendants and lists the visible texts that need more width than they
 * get. Each widget goes to the first check whose class matches, and that check works out the text
 * as drawn, its width in the widget's font and the room left by the style or the contents
 * rectangle. The checks share one result list, to which they append the widget's name, its class
 * and the text. They only measure, so the window must already be shown and laid out for the widths
 * to mean anything.
 */
#include "support/TextosCortados.h"

#include "frame/Label3D.h"
#include "frame/NumEdit.h"
#include "support/GuiTest.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>

namespace guitest {

namespace {

// The text as the widget draws it: an accelerator's "&" is not drawn, "&&" is one "&".
QString SemAcelerador(QString texto)
{
    // A doubled ampersand is parked as \x01 so that removing the single ones spares it: "A && &B"
    // becomes "A \x01 B" and then "A & B".
    texto.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    texto.remove(QLatin1Char('&'));
    texto.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return texto;
}

// Names the nearest ancestor that has a name, passing over Qt's internal "qt_" names, but keeps
// the class of the widget itself. An edit called "qt_spinbox_lineedit" in a spin box "peso" gives
// "peso (QLineEdit)". With no named ancestor the name part is empty.
QString Nome(const QWidget* w)
{
    // The edit inside a combo box or a spin box is named after its owner.
    const QWidget* dono = w;
    while (dono && dono->objectName().isEmpty())
        dono = dono->parentWidget();
    if (dono && dono != w && dono->objectName().startsWith(QLatin1String("qt_")))
        dono = dono->parentWidget();
    if (w->objectName().startsWith(QLatin1String("qt_")) && w->parentWidget())
        dono = w->parentWidget();
    return QStringLiteral("%1 (%2)").arg(dono ? dono->objectName() : QString(),
                                         QLatin1String(w->metaObject()->className()));
}

// Room left for the text of a label: its contents less its margin and its indentation.
int LarguraLabel(const QLabel* l)
{
    const QRect cr = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    // A negative indentation asks for the automatic one: half the width of an "x" when the label
    // has a frame, otherwise nothing.
    int recuo = l->indent();
    if (recuo < 0)
        recuo = l->frameWidth() > 0 ? l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    // Leading and trailing alignment are first turned into left or right for the layout direction.
    // Centred text has no indentation: with contents 100 wide, margin 2 and indentation 6,
    // left-aligned text gets 90 pixels and centred text 96.
    const Qt::Alignment a = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
    const bool recuado = (a & (Qt::AlignLeft | Qt::AlignRight)) != 0;
    return cr.width() - (recuado ? recuo : 0);
}

void Label(const QLabel* l, QStringList& cortados)
{
    QString texto = l->text();
    if (texto.isEmpty())
        return;
    // Markup would be measured as if its tags were drawn, so rich text is reduced to its plain
    // text first. An ampersand in a plain label marks an accelerator only when the label has a
    // buddy; otherwise it is drawn and must count.
    if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(texto))) {
        QTextDocument d;
        d.setHtml(texto);
        texto = d.toPlainText();
    } else if (l->buddy()) {
        texto = SemAcelerador(texto);
    }
    const QFontMetrics m(l->font());
    const int largura = LarguraLabel(l);
    // A label that wraps cuts only a word wider than its whole line.
    const QStringList partes
        = l->wordWrap() ? texto.split(QRegularExpression(QStringLiteral("\\s+"))) : texto.split(QLatin1Char('\n'));
    // The first part that is too wide reports the whole text once. A part exactly as wide as the
    // room fits.
    for (const QString& parte : partes)
        if (m.horizontalAdvance(parte.trimmed()) > largura) {
            cortados << Nome(l) + QStringLiteral(": ") + texto;
            return;
        }
}

void Label3D(const TLabel3D* l, QStringList& cortados)
{
    if (l->Caption().isEmpty() || l->WordWrap())
        return;
    const QString texto = l->ShowAccelChar() ? SemAcelerador(l->Caption()) : l->Caption();
    // The deeper of the two effects widens the text: 80 pixels of text with depths 1 and 3 need
    // 83.
    const int profundidade = std::max(l->DepthHigh(), l->DepthShadow());
    if (QFontMetrics(l->font()).horizontalAdvance(texto) + profundidade > l->contentsRect().width())
        cortados << Nome(l) + QStringLiteral(": ") + texto;
}

// Tool buttons compare their whole size hint with their whole width; other buttons compare text
// and icon with the contents rectangle of their style. The two measures must not be mixed, as the
// hint already includes margins.
void Botao(const QAbstractButton* b, QStringList& cortados)
{
    const QString texto = SemAcelerador(b->text());
    if (texto.isEmpty())
        return;
    const QFontMetrics m(b->font());
    int precisa = m.horizontalAdvance(texto);
    int cabe = 0;
    if (auto* t = qobject_cast<const QToolButton*>(b)) {
        // A tool button asks its style for text, icon and margins together.
        if (t->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return;
        precisa = t->sizeHint().width();
        cabe = t->width();
    } else {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        // Check boxes and radio buttons have their own contents element, which leaves out the
        // indicator; the push button's would count that space as room for text.
        QStyle::SubElement conteudo = QStyle::SE_PushButtonContents;
        if (qobject_cast<const QCheckBox*>(b))
            conteudo = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<const QRadioButton*>(b))
            conteudo = QStyle::SE_RadioButtonContents;
        cabe = b->style()->subElementRect(conteudo, &opt, b).width();
        // The icon takes its width and a gap of 4 pixels: 60 of text with a 16-pixel icon need 80.
        if (!b->icon().isNull())
            precisa += b->iconSize().width() + 4;
    }
    if (precisa > cabe)
        cortados << Nome(b) + QStringLiteral(": ") + texto;
}

void Edit(const QLineEdit* e, QStringList& cortados)
{
    // A numeric edit paints its own text (with its separators) while it does not have the focus.
    const auto* numero = qobject_cast<const TNumEdit*>(e);
    const QString texto = numero && !numero->hasFocus() ? numero->DisplayText() : e->displayText();
    if (texto.isEmpty())
        return;
    QStyleOptionFrame opt;
    opt.initFrom(e);
    // initFrom set the rectangle of the whole widget; the contents rectangle replaces it so that
    // contents margins are not counted as room.
    opt.rect = e->contentsRect();
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    // The text margins set on the edit itself are not known to the style, so they come off its
    // answer.
    QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).marginsRemoved(e->textMargins());
    // The edit keeps two pixels free on each side of its text.
    const int cabe = r.width() - 2 * 2;
    if (QFontMetrics(e->font()).horizontalAdvance(texto) > cabe)
        cortados << Nome(e) + QStringLiteral(": ") + texto;
}

void Combo(const QComboBox* c, QStringList& cortados)
{
    if (c->isEditable() || c->currentText().isEmpty())
        return; // an editable combo box shows its text in its edit
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = false;
    opt.frame = c->hasFrame();
    opt.currentText = c->currentText();
    opt.currentIcon = c->itemIcon(c->currentIndex());
    opt.iconSize = c->iconSize();
    // The style's edit field leaves out the drop-down arrow. From a field of 100 pixels, 2 are
    // kept free and a 16-pixel icon takes 20 more, leaving 78 for the text.
    const QRect campo = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    int cabe = campo.width() - 2;
    if (!opt.currentIcon.isNull())
        cabe -= opt.iconSize.width() + 4;
    if (QFontMetrics(c->font()).horizontalAdvance(c->currentText()) > cabe)
        cortados << Nome(c) + QStringLiteral(": ") + c->currentText();
}

void Grupo(const QGroupBox* g, QStringList& cortados)
{
    if (g->title().isEmpty())
        return;
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = g->title();
    opt.lineWidth = 1;
    opt.midLineWidth = 0;
    opt.textAlignment = Qt::Alignment(g->alignment());
    // The check box is included when there is one because it shifts the title sideways and so
    // decides whether the title still fits.
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (g->isCheckable())
        opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (g->isFlat())
        opt.features |= QStyleOptionFrame::Flat;
    // Here the style places the title, and the test is whether that rectangle lies wholly inside
    // the group box, in height as well as in width.
    const QRect titulo = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
    if (!g->rect().contains(titulo))
        cortados << Nome(g) + QStringLiteral(": ") + SemAcelerador(g->title());
}

void Abas(const QTabBar* t, QStringList& cortados)
{
    const QFontMetrics m(t->font());
    // The style's horizontal space belongs to each tab's needed width, since tabRect covers the
    // whole tab and not just its text. Text of 50 with a space of 24 is cut in a tab of 70.
    const int folga = t->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, t);
    for (int i = 0; i < t->count(); ++i) {
        if (!t->isTabVisible(i))
            continue;
        const QString texto = SemAcelerador(t->tabText(i));
        int precisa = m.horizontalAdvance(texto) + folga;
        if (!t->tabIcon(i).isNull())
            precisa += t->iconSize().width() + 4;
        if (precisa > t->tabRect(i).width())
            cortados << Nome(t) + QStringLiteral(": ") + texto;
    }
}

} // namespace

// The window itself is checked first, then its descendants at every depth. A widget inside a
// hidden parent is not visible either, so pages not on view are skipped.
QStringList TextosCortados(QWidget* janela)
{
    QStringList cortados;
    QList<QWidget*> widgets = janela->findChildren<QWidget*>();
    widgets.prepend(janela);
    for (QWidget* w : widgets) {
        if (!w->isVisible() || w->width() <= 0)
            continue;
        if (auto* l = qobject_cast<QLabel*>(w))
            Label(l, cortados);
        else if (auto* l3 = qobject_cast<TLabel3D*>(w))
            Label3D(l3, cortados);
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            Botao(b, cortados);
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            Edit(e, cortados);
        else if (auto* c = qobject_cast<QComboBox*>(w))
            Combo(c, cortados);
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            Grupo(g, cortados);
        else if (auto* t = qobject_cast<QTabBar*>(w))
            Abas(t, cortados);
        else if (auto* v = qobject_cast<QAbstractItemView*>(w))
            for (const QString& c : cutTexts(v))
                cortados << Nome(v) + QStringLiteral(": ") + c;
    }
    return cortados;
}

} // namespace guitest
