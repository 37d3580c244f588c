/*
 * Draws a checkable button as a rounded track with a white knob, green with the knob at the right
 * when checked, grey with it at the left when not.
 */
#include "platform/ui/Switch.h"

#include <QPainter>

namespace ui {

Switch::Switch(QWidget* parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
}

void Switch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = r.height() / 2;
    QColor track = isChecked() ? QColor(0, 160, 0) : QColor(160, 160, 160);
    if (!isEnabled())
        track = track.lighter(140);
    p.setPen(Qt::NoPen);
    p.setBrush(track);
    p.drawRoundedRect(r, radius, radius);
    // At the 44 by 22 size hint the track is 20 high, so the knob is 16 across with 2 pixels
    // around it.
    const qreal d = r.height() - 4;
    const qreal x = isChecked() ? r.right() - d - 2 : r.left() + 2;
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, r.top() + 2, d, d));
}

} // namespace ui
