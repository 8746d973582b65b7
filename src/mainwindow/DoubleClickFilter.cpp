/*
 * Signals double-clicks on the watched widget without consuming any event.
 */
#include "DoubleClickFilter.h"

#include <QMouseEvent>

namespace kinoru {

bool DoubleClickFilter::eventFilter(QObject* /*watched*/, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonDblClick)
        return false;
    // With no predicate set, every double-click is signalled.
    if (!m_belongsElsewhere || !m_belongsElsewhere(*static_cast<QMouseEvent*>(event)))
        emit doubleClicked();
    return false;
}

} // namespace kinoru
