#pragma once
// The platform's path separator. A backslash is an ordinary character of a file name here.
#include <QChar>

namespace kinoru {

inline constexpr QChar kPathSeparator = u'/';

} // namespace kinoru
