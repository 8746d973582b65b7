/*
 * Keeps one factor, twips per pixel, and divides by it.
 */
#include "Twips.h"

#include <QWidget>
#include <cmath>

namespace kinoru {

// A DPI of zero or less counts as 96.
Twips::Twips(qreal logicalDpi)
    : m_perPixel(logicalDpi > 0 ? float(kTwipsPerInch / logicalDpi) : kTwipsPerInch / 96.0f)
{
}

Twips Twips::forWidget(const QWidget* widget)
{
    return Twips(widget ? widget->logicalDpiX() : 96.0);
}

int Twips::toPixels(float twips) const
{
    return int(std::lround(twips / m_perPixel));
}

} // namespace kinoru
