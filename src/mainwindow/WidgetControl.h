#pragma once
// A control rectangle that puts itself on screen: every change places its
// widget in the client area (twips rounded to pixels) and shows or hides it.
#include "ControlRect.h"
#include "platform/ControlGeometry.h"

class QWidget;

namespace kinoru {

class WidgetControl : public ControlRect {
public:
    WidgetControl(QWidget* widget, Twips twips, const DesignRect& rect);

    QWidget* widget() const { return m_widget; }

protected:
    void changed() override;

private:
    QWidget* m_widget;
    ControlGeometry m_geometry;
};

} // namespace kinoru
