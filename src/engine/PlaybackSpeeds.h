#pragma once
// The playback speeds the player offers, slowest first; the sound keeps its
// pitch at each. The speed holds from file to file while the program runs.
#include <QString>
#include <array>

namespace kinoru {

inline constexpr std::array<double, 6> kPlaybackSpeeds{0.5, 0.75, 1.0, 1.25, 1.5, 2.0};
inline constexpr double kNormalSpeed = 1.0;
inline constexpr double kSlowestSpeed = kPlaybackSpeeds.front();
inline constexpr double kFastestSpeed = kPlaybackSpeeds.back();

// The offered speed steps away from current (steps > 0 faster), held at the
// ends; a speed between two offered ones steps to the next one that way.
inline double steppedSpeed(double current, int steps)
{
    // The place of current among the offered speeds, counting a speed between two as halfway.
    int below = -1;  // the last offered speed at or below current
    bool exact = false;
    for (int i = 0; i < int(kPlaybackSpeeds.size()); ++i) {
        if (kPlaybackSpeeds[i] <= current + 1e-9) {
            below = i;
            exact = kPlaybackSpeeds[i] >= current - 1e-9;
        }
    }
    int at = below;
    if (steps > 0)
        at = below + steps;
    else if (steps < 0)
        at = (exact ? below : below + 1) + steps;
    if (at < 0)
        at = 0;
    if (at >= int(kPlaybackSpeeds.size()))
        at = int(kPlaybackSpeeds.size()) - 1;
    return kPlaybackSpeeds[at];
}

// "1.25×", as the menu and the picture's feedback show a speed.
inline QString speedText(double speed)
{
    return QString::number(speed) + QChar(u'×');
}

} // namespace kinoru
