#pragma once
// Places a child widget at a rectangle given in twips of its parent's client
// area. Edges are rounded to pixels one by one, so controls that abut in twips
// abut on screen. A negative width or height is refused with KinoruError and
// nothing is changed: that is how a layout statement fails.
#include "Twips.h"

class QWidget;

namespace kinoru {

class ControlGeometry {
public:
    ControlGeometry(QWidget* widget, Twips twips);

    void place(float left, float top, float width, float height) const;

    static void checkSize(float width, float height);

private:
    QWidget* m_widget;
    Twips m_twips;
};

} // namespace kinoru
