#pragma once
// Converts between twips (1440 to the inch) and device-independent pixels at a
// given logical DPI: 15 twips to a pixel at 96 DPI. Lengths stay single-precision.
#include <QtGlobal>

class QWidget;

namespace kinoru {

inline constexpr float kTwipsPerInch = 1440.0f;

class Twips {
public:
    explicit Twips(qreal logicalDpi = 96.0);
    // The screen's logical DPI of the given widget (96 when it has none).
    static Twips forWidget(const QWidget* widget);

    float perPixel() const { return m_perPixel; }
    float fromPixels(int pixels) const { return float(pixels) * m_perPixel; }
    // Rounded to the nearest pixel.
    int toPixels(float twips) const;

private:
    float m_perPixel;
};

} // namespace kinoru
