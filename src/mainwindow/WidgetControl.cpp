/*
 * Applies the rectangle's position, size and visibility to the widget.
 */
#include "WidgetControl.h"

#include <QWidget>

namespace kinoru {

WidgetControl::WidgetControl(QWidget* widget, Twips twips, const DesignRect& rect)
    : ControlRect(rect), m_widget(widget), m_geometry(widget, twips)
{
    // A base constructor cannot reach this override, so the first placement is made here.
    changed();
}

void WidgetControl::changed()
{
    m_geometry.place(left(), top(), width(), height());
    if (m_widget->isVisibleTo(m_widget->parentWidget()) != isVisible())
        m_widget->setVisible(isVisible());
}

} // namespace kinoru
