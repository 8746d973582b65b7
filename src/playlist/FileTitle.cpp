#include "FileTitle.h"

#include "platform/PathSeparator.h"

namespace kinoru {

QStringView FileTitle(QStringView path)
{
    constexpr int kWindow = 500;
    qsizetype pos = path.size();  // start of the character looked at last
    for (int i = 1; i <= kWindow && pos > 0; ++i) {
        --pos;
        if (pos > 0 && path[pos].isLowSurrogate() && path[pos - 1].isHighSurrogate())
            --pos;
        if (path[pos] == kPathSeparator)
            return path.sliced(pos + 1);
    }
    // Past the start, the character looked at is the first one, already checked.
    return {};
}

} // namespace kinoru
