/*
 * Paints the fill and the focus ring in button pixels, then leaves the painter moved and scaled,
 * so a caller needing button coordinates again must save and restore it.
 */
#include "ControlButtonPainting.h"

#include <QAbstractButton>
#include <QPainter>

namespace kinoru {

namespace {

const QColor kHover(255, 255, 255, 40);
const QColor kFocusRing(140, 180, 255);

} // namespace

void paintControlButtonBackdrop(QPainter& p, const QAbstractButton& button)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(button.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (button.underMouse() || button.isDown()) {
        p.setPen(Qt::NoPen);
        p.setBrush(kHover);
        p.drawRoundedRect(box, 3, 3);
    }
    if (button.hasFocus()) {
        p.setPen(QPen(kFocusRing, 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box, 3, 3);
    }
    // A 24 x 24 button gives side 18, an offset of 3 and a scale of 1.125.
    const qreal side = qMin(button.width(), button.height()) - 6;
    p.translate((button.width() - side) / 2.0, (button.height() - side) / 2.0);
    p.scale(side / 16.0, side / 16.0);
}

} // namespace kinoru
