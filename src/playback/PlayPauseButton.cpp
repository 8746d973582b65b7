#include "PlayPauseButton.h"

#include <QPainter>
#include <QPolygonF>

namespace kinoru {

namespace {

constexpr int kSide = 24;

const QColor kInk(225, 230, 240);
const QColor kHover(255, 255, 255, 40);
const QColor kFocusRing(140, 180, 255);

// Draws in a 16 x 16 unit box.
void drawSymbol(QPainter& p, bool playing)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    if (playing) {
        p.drawRect(QRectF(3.5, 2.5, 3.5, 11));
        p.drawRect(QRectF(9, 2.5, 3.5, 11));
        return;
    }
    p.drawPolygon(QPolygonF({QPointF(4, 2), QPointF(14, 8), QPointF(4, 14)}));
}

} // namespace

PlayPauseButton::PlayPauseButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setPlaying(false);
}

QSize PlayPauseButton::sizeHint() const
{
    return {kSide, kSide};
}

void PlayPauseButton::setPlaying(bool playing)
{
    m_playing = playing;
    const QString action = playing ? QStringLiteral("一時停止") : QStringLiteral("再生");
    setAccessibleName(action);
    setToolTip(action + QStringLiteral(" (Space)"));
    update();
}

void PlayPauseButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (underMouse() || isDown()) {
        p.setPen(Qt::NoPen);
        p.setBrush(kHover);
        p.drawRoundedRect(box, 3, 3);
    }
    if (hasFocus()) {
        p.setPen(QPen(kFocusRing, 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box, 3, 3);
    }
    const qreal side = qMin(width(), height()) - 6;
    p.translate((width() - side) / 2.0, (height() - side) / 2.0);
    p.scale(side / 16.0, side / 16.0);
    drawSymbol(p, m_playing);
}

} // namespace kinoru
