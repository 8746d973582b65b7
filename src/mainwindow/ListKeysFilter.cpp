/*
 * Turns unmodified Delete, Return and Enter presses into signals and consumes them; every other
 * event passes on to the watched object.
 */
#include "ListKeysFilter.h"

#include <QKeyEvent>

namespace kinoru {

bool ListKeysFilter::eventFilter(QObject* /*watched*/, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad's Enter carries KeypadModifier, so that bit is ignored here.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Delete:
        emit removePressed();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit playPressed();
        return true;
    default:
        return false;
    }
}

} // namespace kinoru
