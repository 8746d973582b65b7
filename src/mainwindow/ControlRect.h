#pragma once
// A control's rectangle in twips of the window's client area, as the layout pass
// and the splitter read and write it. Values are single-precision floats and are
// kept exactly as written; a subclass puts them on screen. Giving a control a
// negative width or height throws KinoruError and changes nothing.
#include "DesignRects.h"

#include <QtGlobal>

namespace kinoru {

class ControlRect {
public:
    ControlRect() = default;
    ControlRect(float left, float top, float width, float height);
    explicit ControlRect(const DesignRect& rect) : ControlRect(rect.left, rect.top, rect.width, rect.height) {}
    virtual ~ControlRect() = default;
    ControlRect(const ControlRect&) = delete;
    ControlRect& operator=(const ControlRect&) = delete;

    float left() const { return m_left; }
    float top() const { return m_top; }
    float width() const { return m_width; }
    float height() const { return m_height; }
    bool isVisible() const { return m_visible; }

    void setLeft(float left);
    void setTop(float top);
    void setWidth(float width);
    void setHeight(float height);
    // Sets all four in one call: either all change or, on a failure, none.
    void move(float left, float top, float width, float height);
    void setVisible(bool visible);

protected:
    // Called after the rectangle or the visibility changed.
    virtual void changed() {}

private:
    float m_left = 0;
    float m_top = 0;
    float m_width = 0;
    float m_height = 0;
    bool m_visible = true;
};

} // namespace kinoru
