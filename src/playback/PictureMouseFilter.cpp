#include "PictureMouseFilter.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace kinoru {

namespace {

// One notch of a common mouse wheel, in eighths of a degree.
constexpr int kNotch = 120;

} // namespace

void PictureMouseFilter::watch(QObject* widget)
{
    widget->installEventFilter(this);
    for (QObject* child : widget->findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool PictureMouseFilter::eventFilter(QObject* /*watched*/, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        emit doubleClicked();
        return true;  // taken here, so it does not reach the widgets around again
    }
    if (event->type() == QEvent::ContextMenu) {
        emit contextMenuAsked(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    if (event->type() == QEvent::Wheel) {
        m_wheelRest += static_cast<QWheelEvent*>(event)->angleDelta().y();
        const int notches = m_wheelRest / kNotch;
        m_wheelRest -= notches * kNotch;
        if (notches != 0)
            emit wheelTurned(notches);
        return true;
    }
    return false;
}

} // namespace kinoru
