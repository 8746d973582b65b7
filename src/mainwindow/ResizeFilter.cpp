/*
 * Calls the stored function on each resize, and stops no event.
 */
#include "ResizeFilter.h"

#include <QEvent>

namespace kinoru {

bool ResizeFilter::eventFilter(QObject* /*watched*/, QEvent* event)
{
    if (event->type() == QEvent::Resize)
        m_resized();
    return false;
}

} // namespace kinoru
