/*
 * Turns the pixel under the mouse into a slider position and draws that position back as a pixel;
 * valueAt and handleCentre are the two directions of one mapping. The mouse handlers only move the
 * slider position, and QAbstractSlider then raises the action from which the constructor's handler
 * emits chosen. Painting and sliderChange share m_shownCentre, which tells the next change what
 * stretch to repaint.
 */
#include "PlayerSlider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

namespace kinoru {

namespace {

constexpr int kHandleRadius = 6;
constexpr int kGrooveHeight = 4;
// The focus ring reaches 8.25 pixels from the middle (radius 7.5 and half its 1.5 pen), so 18
// pixels hold it whole.
constexpr int kHeight = 2 * kHandleRadius + 6;

const QColor kGroove(88, 92, 104);
const QColor kFilled(70, 130, 235);
const QColor kFilledDisabled(130, 134, 144);
const QColor kHandle(235, 240, 255);
const QColor kFocusRing(140, 180, 255);

} // namespace

PlayerSlider::PlayerSlider(QWidget* parent) : QAbstractSlider(parent)
{
    setOrientation(Qt::Horizontal);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Every change the user makes (keys, wheel, mouse) comes through an action,
    // with the new position in place and the value still the old one; values
    // the program sets do not. A key at the end of the range changes nothing.
    connect(this, &QAbstractSlider::actionTriggered, this, [this] {
        if (sliderPosition() != value())
            emit chosen(sliderPosition());
    });
}

QSize PlayerSlider::sizeHint() const
{
    return {160, kHeight};
}

QSize PlayerSlider::minimumSizeHint() const
{
    return {4 * kHandleRadius, kHeight};
}

// The span leaves room for the handle at both ends. At width 160 it is 147, so value 50 of 0 to
// 100 gives 6 + 74 = 80.
int PlayerSlider::handleCentre(int value) const
{
    const int span = width() - 2 * kHandleRadius - 1;
    if (maximum() <= minimum() || span <= 0)
        return kHandleRadius;
    // Widened to 64 bits, since the distance between two ints can overflow an int.
    const double share = double(qint64(value) - minimum()) / (qint64(maximum()) - minimum());
    return kHandleRadius + qRound(span * share);
}

int PlayerSlider::valueAt(int x) const
{
    const int span = width() - 2 * kHandleRadius - 1;
    if (maximum() <= minimum() || span <= 0)
        return minimum();
    // Bounded because a drag may leave the widget: an x beyond either end gives that end's value.
    // At width 160, x 80 gives 74 / 147, which rounds to 50 of 0 to 100.
    const double share = qBound(0.0, double(x - kHandleRadius) / span, 1.0);
    return int(minimum() + qRound64(share * (qint64(maximum()) - minimum())));
}

// Wide enough for the focus ring as well as the handle, so moving it leaves no trace of the ring.
QRect PlayerSlider::handleRect(int centre) const
{
    return {centre - kHandleRadius - 2, 0, 2 * kHandleRadius + 5, height()};
}

void PlayerSlider::sliderChange(SliderChange change)
{
    if (change == SliderStepsChange)
        return;
    const int centre = handleCentre(sliderPosition());
    if (change == SliderValueChange) {
        // Only the stretch between the old and the new handle changes.
        if (centre != m_shownCentre)
            update(handleRect(m_shownCentre).united(handleRect(centre)));
    } else {
        update();
    }
    m_shownCentre = centre;
}

void PlayerSlider::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const int centre = handleCentre(sliderPosition());
    // Noted here as well, since a resize moves the handle without a call to sliderChange.
    m_shownCentre = centre;
    const qreal top = (height() - kGrooveHeight) / 2.0;
    const qreal radius = kGrooveHeight / 2.0;
    p.setBrush(kGroove);
    p.drawRoundedRect(QRectF(kHandleRadius, top, width() - 2 * kHandleRadius, kGrooveHeight), radius, radius);
    if (centre > kHandleRadius) {
        p.setBrush(isEnabled() ? kFilled : kFilledDisabled);
        p.drawRoundedRect(QRectF(kHandleRadius, top, centre - kHandleRadius, kGrooveHeight), radius, radius);
    }
    if (!isEnabled())
        return;  // nothing to take hold of
    const QPointF middle(centre + 0.5, height() / 2.0);
    if (hasFocus()) {
        p.setPen(QPen(kFocusRing, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(middle, kHandleRadius + 1.5, kHandleRadius + 1.5);
        p.setPen(Qt::NoPen);
    }
    p.setBrush(kHandle);
    p.drawEllipse(middle, kHandleRadius - 1.0, kHandleRadius - 1.0);
}

void PlayerSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || isSliderDown()) {
        event->ignore();
        return;
    }
    event->accept();
    setSliderDown(true);
    setSliderPosition(valueAt(event->position().toPoint().x()));
}

void PlayerSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!isSliderDown()) {
        event->ignore();
        return;
    }
    event->accept();
    setSliderPosition(valueAt(event->position().toPoint().x()));
}

void PlayerSlider::mouseReleaseEvent(QMouseEvent* event)
{
    // Letting go of another button does not end the drag. After cancelDrag the left button's
    // release finds the slider up and chooses nothing.
    if (event->button() != Qt::LeftButton || !isSliderDown()) {
        event->ignore();
        return;
    }
    event->accept();
    setSliderPosition(valueAt(event->position().toPoint().x()));
    // Without tracking, letting go is what applies the new position.
    setSliderDown(false);
}

void PlayerSlider::cancelDrag()
{
    if (!isSliderDown())
        return;
    // Put back first: setSliderDown(false) applies a position that differs from the value, which
    // would raise chosen.
    setSliderPosition(value());
    setSliderDown(false);
}

} // namespace kinoru
