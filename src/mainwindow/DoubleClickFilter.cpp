#include "DoubleClickFilter.h"

#include <QEvent>

namespace kinoru {

bool DoubleClickFilter::eventFilter(QObject* /*watched*/, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick)
        emit doubleClicked();
    return false;
}

} // namespace kinoru
