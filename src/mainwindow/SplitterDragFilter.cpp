/*
 * Turns the splitter's mouse events into the layout's drag calls and lets them all go on to the
 * splitter.
 */
#include "SplitterDragFilter.h"

#include "WindowLayout.h"
#include "platform/Twips.h"

#include <QMouseEvent>

namespace kinoru {

SplitterDragFilter::SplitterDragFilter(WindowLayout& layout, const Twips& twips, QObject* parent)
    : QObject(parent), m_layout(layout), m_twips(twips)
{
}

bool SplitterDragFilter::eventFilter(QObject* /*watched*/, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_layout.beginDrag();
        break;
    case QEvent::MouseMove:
        // The position is in pixels of the watched widget: at 15 twips per pixel, x = 4 gives 60.
        m_layout.dragTo(float(static_cast<QMouseEvent*>(event)->position().x()) * m_twips.perPixel());
        break;
    case QEvent::MouseButtonRelease:
        m_layout.endDrag();
        break;
    default:
        break;
    }
    return false;
}

} // namespace kinoru
