/*
 * Stores a control's rectangle and calls changed() after every successful setter, even when the
 * value stays the same. Lengths are checked before they are stored; left and top may be negative.
 */
#include "ControlRect.h"

#include "common/KinoruError.h"

namespace kinoru {

namespace {

void checkLength(float value, const char16_t* what)
{
    // !(x >= 0) also refuses NaN.
    if (!(value >= 0.0f))
        throw KinoruError(QStringLiteral("コントロールの%1を負の値 (%2) にはできません。")
                              .arg(QStringView(what)).arg(double(value)));
}

} // namespace

// Takes the lengths unchecked and does not call changed().
ControlRect::ControlRect(float left, float top, float width, float height)
    : m_left(left), m_top(top), m_width(width), m_height(height)
{
}

void ControlRect::setLeft(float left)
{
    m_left = left;
    changed();
}

void ControlRect::setTop(float top)
{
    m_top = top;
    changed();
}

void ControlRect::setWidth(float width)
{
    checkLength(width, u"幅");
    m_width = width;
    changed();
}

void ControlRect::setHeight(float height)
{
    checkLength(height, u"高さ");
    m_height = height;
    changed();
}

void ControlRect::move(float left, float top, float width, float height)
{
    // Both checks come before the first assignment: move(0, 0, 100, -1) throws with the old width
    // still in place.
    checkLength(width, u"幅");
    checkLength(height, u"高さ");
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    changed();
}

void ControlRect::setVisible(bool visible)
{
    m_visible = visible;
    changed();
}

} // namespace kinoru
