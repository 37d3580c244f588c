/*
 * Measures and paints a caption through one routine, DesenhaTexto, so the size the label takes and
 * the text it draws rest on the same depths and flags. The setters for caption, style, depths and
 * word wrap ask for a repaint and also call AjustaTamanho, which puts sizeHint into the widget's
 * geometry while autoSize_ is on. The caption also drives a window short-cut, which event() turns
 * into a focus move to focusControl_.
 */
#include "frame/Label3D.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QKeySequence>
#include <QPainter>
#include <QShortcutEvent>

#include <algorithm>

namespace {

// Longest text measured or drawn; Caption() still returns the whole string.
constexpr int kMaxCaption = 512;

} // namespace

TLabel3D::TLabel3D(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // Copied once, so a later palette change leaves the background as it is until SetColor.
    color_ = palette().color(QPalette::Window);
    AjustaTamanho();
}

void TLabel3D::SetCaption(const QString& caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    // The accelerator follows the caption.
    if (atalho_)
        releaseShortcut(atalho_);
    // Zero marks that no short-cut is held, so a caption without an accelerator leaves nothing to
    // release next time.
    atalho_ = 0;
    const QKeySequence tecla = QKeySequence::mnemonic(caption_);
    if (!tecla.isEmpty())
        atalho_ = grabShortcut(tecla, Qt::WindowShortcut);
    update();
    AjustaTamanho();
}

// Call this before setting depths, since every real change of style overwrites both. Colours
// already set are kept but may trade places: white highlight and black shadow become black and
// white on going from raised to lowered, and swap back on return.
void TLabel3D::SetStyle(TLabelStyle style)
{
    if (style == style_)
        return;
    // Raised and floating both light the text from the top left; lowered lights it from below.
    const bool entreElevadoEFlutuante
        = (style_ == lsRaised && style == lsFloating) || (style_ == lsFloating && style == lsRaised);
    if (!entreElevadoEFlutuante)
        std::swap(colorHigh_, colorShadow_);
    style_ = style;
    if (style == lsFloating) {
        depthShadow_ = 5;
        depthHigh_ = 0;
    } else {
        depthShadow_ = 1;
        depthHigh_ = 1;
    }
    AjustaTamanho();
    update();
}

void TLabel3D::SetColorHigh(const QColor& c)
{
    colorHigh_ = c;
    update();
}

void TLabel3D::SetColorShadow(const QColor& c)
{
    colorShadow_ = c;
    update();
}

void TLabel3D::SetFontColor(const QColor& c)
{
    fontColor_ = c;
    update();
}

void TLabel3D::SetColor(const QColor& c)
{
    color_ = c;
    update();
}

void TLabel3D::SetDepthHigh(int depth)
{
    depthHigh_ = std::max(0, depth);
    AjustaTamanho();
    update();
}

void TLabel3D::SetDepthShadow(int depth)
{
    depthShadow_ = std::max(0, depth);
    AjustaTamanho();
    update();
}

void TLabel3D::SetAlignment(Qt::Alignment a)
{
    // Vertical bits are dropped because paintEvent places the text vertically from layout_.
    alignment_ = a & Qt::AlignHorizontal_Mask;
    update();
}

void TLabel3D::SetLayout(TTextLayout l)
{
    layout_ = l;
    update();
}

void TLabel3D::SetAutoSize(bool on)
{
    autoSize_ = on;
    AjustaTamanho();
}

void TLabel3D::SetWordWrap(bool on)
{
    wordWrap_ = on;
    AjustaTamanho();
    update();
}

void TLabel3D::SetTransparent(bool on)
{
    transparent_ = on;
    update();
}

void TLabel3D::SetShowAccelChar(bool on)
{
    showAccelChar_ = on;
    update();
}

void TLabel3D::SetFocusControl(QWidget* control)
{
    focusControl_ = control;
}

int TLabel3D::Flags() const
{
    int flags = Qt::TextExpandTabs | int(alignment_);
    if (wordWrap_)
        flags |= Qt::TextWordWrap;
    if (showAccelChar_)
        flags |= Qt::TextShowMnemonic;
    return flags;
}

// When measuring, an empty caption or a lone accelerator mark counts as one space, so an
// auto-sized label keeps the height of a line.
QString TLabel3D::TextoDesenhado(bool medir) const
{
    QString texto = caption_.left(kMaxCaption);
    if (medir && (texto.isEmpty() || (showAccelChar_ && texto == QLatin1String("&"))))
        texto = QStringLiteral(" ");
    return texto;
}

QRect TLabel3D::DesenhaTexto(QPainter* p, QRect area, int flags, bool medir) const
{
    const QString texto = TextoDesenhado(medir);
    const int profundidade = depthHigh_ + depthShadow_;
    if (medir) {
        // The face's rectangle: the text's extent, DepthHigh right of and below the highlight.
        const QFontMetrics fm(font());
        // The depths come off the wrapping width because drawing loses them too; without wrapping
        // the width is large enough not to limit the text.
        const int largura = wordWrap_ ? std::max(1, area.width() - profundidade) : 100000;
        const QRect r = fm.boundingRect(QRect(0, 0, largura, 100000), flags & ~int(Qt::AlignHorizontal_Mask), texto);
        return QRect(area.left() + depthHigh_, area.top() + depthHigh_, r.width(), r.height());
    }
    // Highlight, in the rectangle less both depths on the right and bottom.
    QRect r = area.adjusted(0, 0, -profundidade, -profundidade);
    // The order matters, as later copies cover earlier ones. With depths 1 and 1 the highlight
    // lies at offset 0, the shadow at 2 and the face at 1; floating (0 and 5) puts the face right
    // over the highlight.
    p->setPen(colorHigh_);
    p->drawText(r, flags, texto);
    // Shadow, moved right and down by both depths.
    r.translate(profundidade, profundidade);
    p->setPen(colorShadow_);
    p->drawText(r, flags, texto);
    // Face, back left and up by the shadow's depth.
    r.translate(-depthShadow_, -depthShadow_);
    p->setPen(isEnabled() ? fontColor_ : palette().color(QPalette::Disabled, QPalette::WindowText));
    p->drawText(r, flags, texto);
    return r;
}

void TLabel3D::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!transparent_)
        p.fillRect(rect(), color_);
    p.setFont(font());
    QRect area = rect();
    if (layout_ != tlTop) {
        const QRect medido = DesenhaTexto(nullptr, area, Flags(), true);
        // The measured height is the text's alone, so the depths are added back. Text 20 high with
        // depths 1 and 1 takes 22; centred in a height of 40 it moves down 9.
        const int alturaTexto = medido.height() + depthHigh_ + depthShadow_;
        area.translate(0, layout_ == tlCenter ? (height() - alturaTexto) / 2 : height() - alturaTexto);
    }
    DesenhaTexto(&p, area, Flags(), false);
}

QSize TLabel3D::sizeHint() const
{
    const QRect medido = DesenhaTexto(nullptr, QRect(0, 0, width(), height()), Flags(), true);
    // The measured rectangle already starts depthHigh_ in, so only the shadow's depth is added:
    // text 80 wide with depths 1 and 1 gives 1 + 80 + 1 = 82.
    return QSize(medido.right() + 1 + depthShadow_, medido.bottom() + 1 + depthShadow_);
}

void TLabel3D::AjustaTamanho()
{
    if (!autoSize_)
        return;
    const QSize novo = sizeHint();
    const QRect antes = geometry();
    // A right-aligned label grows and shrinks to the left.
    const int x = alignment_ & Qt::AlignRight ? antes.right() + 1 - novo.width() : antes.left();
    setGeometry(x, antes.top(), novo.width(), novo.height());
}

void TLabel3D::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::FontChange)
        AjustaTamanho();
    QWidget::changeEvent(e);
}

bool TLabel3D::event(QEvent* e)
{
    // Only this label's own short-cut id is handled here; it moves the focus only if the target
    // still exists, is enabled and accepts focus.
    if (e->type() == QEvent::Shortcut && static_cast<QShortcutEvent*>(e)->shortcutId() == atalho_) {
        if (isEnabled() && showAccelChar_ && focusControl_ && focusControl_->isEnabled()
            && focusControl_->focusPolicy() != Qt::NoFocus) {
            focusControl_->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
        return false;
    }
    return QWidget::event(e);
}
