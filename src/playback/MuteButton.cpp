/*
 * Draws the mute button and keeps its tooltip in step with the checked state. Both QAbstractButton
 * hooks through which that state changes end in updateToolTip(), while painting reads isChecked()
 * afresh, so no copy of the state is kept.
 */
#include "MuteButton.h"

#include "ControlButtonPainting.h"

#include <QPainter>
#include <QPolygonF>

namespace kinoru {

namespace {

const QColor kCrossRed(235, 70, 70);

// Draws in a 16 x 16 unit box.
void drawSpeaker(QPainter& p, bool muted)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kControlButtonInk);
    p.drawPolygon(QPolygonF({QPointF(1.5, 6), QPointF(4.5, 6), QPointF(8.5, 2), QPointF(8.5, 14), QPointF(4.5, 10),
                             QPointF(1.5, 10)}));
    p.setBrush(Qt::NoBrush);
    if (muted) {
        p.setPen(QPen(kCrossRed, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10.5, 5.5), QPointF(15, 10.5));
        p.drawLine(QPointF(15, 5.5), QPointF(10.5, 10.5));
        return;
    }
    p.setPen(QPen(kControlButtonInk, 1.3, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: a start of
    // -55 and a span of 110 give a wave from -55 to +55 degrees, bulging away from the speaker.
    p.drawArc(QRectF(7, 5, 5, 6), -55 * 16, 110 * 16);
    p.drawArc(QRectF(6.5, 2.5, 9, 11), -55 * 16, 110 * 16);
}

} // namespace

MuteButton::MuteButton(QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateToolTip();
}

QSize MuteButton::sizeHint() const
{
    return {kControlButtonSide, kControlButtonSide};
}

void MuteButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintControlButtonBackdrop(p, *this);
    drawSpeaker(p, isChecked());
}

// A change by the program.
void MuteButton::checkStateSet()
{
    QAbstractButton::checkStateSet();
    updateToolTip();
}

// A change by a click or a key.
void MuteButton::nextCheckState()
{
    // The base class flips the state here, and a click does not pass through checkStateSet(), so
    // the text is renewed here too, after the flip.
    QAbstractButton::nextCheckState();
    updateToolTip();
}

void MuteButton::updateToolTip()
{
    setToolTip(isChecked() ? QStringLiteral("消音を解除") : QStringLiteral("消音"));
}

} // namespace kinoru
