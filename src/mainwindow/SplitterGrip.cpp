/*
 * Filters the events of the bar, the list and the neighbours. A move or resize of the bar or the
 * list clips the bar anew through its mask, and inGrip reads that mask to know how tall the grip
 * is. A press that a neighbour gets inside the grip starts a drag, and from then on its mouse
 * events are rebuilt in the bar's coordinates and sent there until a release. The window is
 * filtered too, only to take the arrow away.
 */
#include "SplitterGrip.h"

#include <QApplication>
#include <QMouseEvent>
#include <QRegion>
#include <QWidget>
#include <QWindow>

namespace kinoru {

SplitterGrip::SplitterGrip(QWidget& splitter, QWidget& list, std::initializer_list<QWidget*> neighbours)
    : QObject(&splitter), m_splitter(splitter), m_list(list)
{
    m_splitter.installEventFilter(this);
    m_list.installEventFilter(this);
    for (QWidget* neighbour : neighbours) {
        neighbour->setMouseTracking(true);  // the arrow shows before any button is pressed
        neighbour->installEventFilter(this);
    }
    clipBar();
}

bool SplitterGrip::eventFilter(QObject* watched, QEvent* event)
{
    // The window's moves are only observed. During a drag the arrow stays, even when the pointer
    // is outside the grip.
    if (watched == m_window) {
        if (event->type() == QEvent::MouseMove && !m_dragging && !inGrip(*static_cast<QMouseEvent*>(event)))
            showArrow(m_arrowShownOn, false);
        return false;
    }
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        if (watched == &m_splitter || watched == &m_list)
            clipBar();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        auto* widget = qobject_cast<QWidget*>(watched);
        // What the bar leaves unaccepted goes on to its parent, a neighbour too.
        if (!widget || widget == &m_splitter || widget == &m_list || m_forwarding)
            break;
        const auto& mouse = *static_cast<QMouseEvent*>(event);
        // Qt keeps sending moves to the widget that was pressed until the release, so the drag
        // goes on wherever the pointer is. The release is forwarded before the flag drops, and the
        // neighbour sees none of these events.
        if (m_dragging) {
            forward(mouse);
            m_dragging = event->type() != QEvent::MouseButtonRelease;
            return true;
        }
        const bool grip = inGrip(mouse);
        showArrow(widget, grip);
        if (grip && event->type() != QEvent::MouseMove && event->type() != QEvent::MouseButtonRelease) {
            forward(mouse);
            m_dragging = true;
            return true;
        }
        break;
    }
    case QEvent::Leave:
        if (watched == m_arrowShownOn)
            showArrow(m_arrowShownOn, false);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void SplitterGrip::clipBar()
{
    const QRect bar = m_splitter.geometry();
    const QRect list = m_list.geometry();
    // QRect's bottom is inclusive, hence the + 1 below: a bar over rows 0 to 99 beside a list over
    // rows 10 to 59 is drawn from 10, 50 rows high.
    const int top = std::max(bar.top(), list.top());
    const int bottom = std::min(bar.bottom(), list.bottom());
    const QRect drawn(0, top - bar.top(), bar.width(), bottom - top + 1);
    // A point outside the bar hides it all: an empty region would lift the mask.
    m_splitter.setMask(drawn.isEmpty() ? QRegion(-1, -1, 1, 1) : QRegion(drawn));
}

bool SplitterGrip::inGrip(const QMouseEvent& event) const
{
    if (!m_splitter.isVisible())
        return false;
    const QPoint at = onBar(event.globalPosition()).toPoint();
    const QRect drawn = m_splitter.mask().boundingRect();
    // With a bar 5 pixels wide and a margin of 4, x from -4 to 8 is in the grip.
    return at.x() >= -kMargin && at.x() < m_splitter.width() + kMargin && at.y() >= drawn.top()
        && at.y() <= drawn.bottom();
}

void SplitterGrip::showArrow(QWidget* widget, bool shown)
{
    QWidget* target = shown ? widget : nullptr;
    if (target == m_arrowShownOn)
        return;
    // One widget at most carries the arrow, so the former one gives it up first.
    if (m_arrowShownOn)
        m_arrowShownOn->unsetCursor();
    m_arrowShownOn = target;
    if (!target)
        return;
    target->setCursor(m_splitter.cursor());
    // A widget's window has no handle until it is created natively, so the filter is installed
    // when an arrow is first shown, and once.
    if (!m_window && target->window()->windowHandle()) {
        m_window = target->window()->windowHandle();
        m_window->installEventFilter(this);
    }
}

QPointF SplitterGrip::onBar(QPointF global) const
{
    // By the bar's place as the window holds it: the window system learns of
    // each move of the bar later, so the bar's own mapping lags during a drag.
    return m_splitter.parentWidget()->mapFromGlobal(global) - QPointF(m_splitter.pos());
}

void SplitterGrip::forward(const QMouseEvent& event)
{
    const QPointF global = event.globalPosition();
    QMouseEvent forwarded(event.type(), onBar(global), global, event.button(), event.buttons(), event.modifiers(),
                          event.pointingDevice());
    // sendEvent returns after delivery, so the flag also covers the event's way up to the bar's
    // parents. Without it, a neighbour among them would forward the event again, without end.
    m_forwarding = true;
    QApplication::sendEvent(&m_splitter, &forwarded);
    m_forwarding = false;
}

} // namespace kinoru
