#include "FirstExposeFilter.h"

#include <QEvent>
#include <QWindow>

namespace kinoru {

bool FirstExposeFilter::eventFilter(QObject* watched, QEvent* event)
{
    // An expose that leaves the window unexposed (hidden, minimised) is not the first frame.
    const auto* window = qobject_cast<QWindow*>(watched);
    if (event->type() != QEvent::Expose || !window || !window->isExposed() || !m_exposed)
        return false;
    watched->removeEventFilter(this);
    // Once only: the function may be what owns this filter.
    const std::function<void()> exposed = std::move(m_exposed);
    m_exposed = nullptr;
    exposed();
    return false;
}

} // namespace kinoru
