#pragma once
// A time as a clock shows it, for the controls bar and the picture's feedback.
#include <QString>
#include <cmath>

namespace kinoru {

inline constexpr int kSecondsPerHour = 3600;

// Whole seconds passed: "1:23", or "1:02:03" with hours.
inline QString clockText(double seconds, bool withHours)
{
    const qint64 whole = qint64(std::floor(seconds));
    const QChar zero(u'0');
    if (withHours)
        return QStringLiteral("%1:%2:%3")
            .arg(whole / kSecondsPerHour)
            .arg(whole / 60 % 60, 2, 10, zero)
            .arg(whole % 60, 2, 10, zero);
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, zero);
}

} // namespace kinoru
