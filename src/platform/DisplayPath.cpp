/*
 * Replaces lone units in U+DC80..U+DCFF one for one, leaving the length and real surrogate pairs
 * as they were.
 */
#include "DisplayPath.h"

namespace kinoru {

QString displayPath(QString path)
{
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t u = path[i].unicode();
        const bool pairedLow = i > 0 && path[i - 1].isHighSurrogate();
        if (u >= 0xDC80 && u <= 0xDCFF && !pairedLow)
            path[i] = QChar::ReplacementCharacter;
    }
    return path;
}

} // namespace kinoru
