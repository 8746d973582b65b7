#include "FileTitle.h"

#include "platform/PathSeparator.h"

namespace kinoru {

QStringView FileTitle(QStringView path)
{
    constexpr int kWindow = 500;
    // A separator never stands inside a surrogate pair, so while the whole path
    // fits in the window a plain backward search is exact.
    if (path.size() <= kWindow) {
        const QChar* const begin = path.data();
        for (const QChar* c = begin + path.size(); c != begin;) {
            if (*--c == kPathSeparator)
                return path.sliced(c - begin + 1);
        }
        return {};
    }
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
