/*
 * Paints the play/pause button and words it by what a press would do. The state changes only
 * through setPlaying(); a click does not flip it, so the owner has to pass on the player's state.
 */
#include "PlayPauseButton.h"

#include "ControlButtonPainting.h"

#include <QPainter>
#include <QPolygonF>

namespace kinoru {

namespace {

// Draws in a 16 x 16 unit box.
void drawSymbol(QPainter& p, bool playing)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kControlButtonInk);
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
    // m_playing is false already, but this call also sets the first tooltip and accessible name,
    // so setPlaying() must not return early on an unchanged value.
    setPlaying(false);
}

QSize PlayPauseButton::sizeHint() const
{
    return {kControlButtonSide, kControlButtonSide};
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
    paintControlButtonBackdrop(p, *this);
    drawSymbol(p, m_playing);
}

} // namespace kinoru
