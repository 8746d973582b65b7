/*
 * Validates a rectangle in twips, converts its edges to pixels and applies it to the widget.
 */
#include "ControlGeometry.h"

#include "common/KinoruError.h"

#include <QRect>
#include <QWidget>

namespace kinoru {

ControlGeometry::ControlGeometry(QWidget* widget, Twips twips) : m_widget(widget), m_twips(twips) {}

void ControlGeometry::checkSize(float width, float height)
{
    // !(x >= 0) also refuses NaN.
    if (!(width >= 0.0f))
        throw KinoruError(QStringLiteral("コントロールの幅を負の値 (%1) にはできません。").arg(double(width)));
    if (!(height >= 0.0f))
        throw KinoruError(QStringLiteral("コントロールの高さを負の値 (%1) にはできません。").arg(double(height)));
}

void ControlGeometry::place(float left, float top, float width, float height) const
{
    // Throws before the widget is touched.
    checkSize(width, height);
    const int x = m_twips.toPixels(left);
    const int y = m_twips.toPixels(top);
    // The size comes from converted edges: with edges at pixels 10 and 21 the width is 11, and a
    // neighbour starting at the same twips sum begins at 21.
    const int right = m_twips.toPixels(left + width);
    const int bottom = m_twips.toPixels(top + height);
    m_widget->setGeometry(QRect(x, y, right - x, bottom - y));
}

} // namespace kinoru
