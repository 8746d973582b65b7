// File-name patterns and natural order on any text: the input's first line is
// a pattern list, the other lines are names. A name matched by a pattern is
// matched by the list holding it; natural order sorts any names the same way
// whatever order they come in.
#include "platform/FileNamePattern.h"
#include "platform/NaturalOrder.h"

#include <QStringList>
#include <algorithm>
#include <cstdlib>

using namespace kinoru;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList lines = text.split(u'\n');
    const QString patternList = lines.takeFirst();
    if (lines.size() > 64)
        lines.resize(64);  // natural order is checked on a few names at a time
    const QStringList patterns = patternList.split(u';');
    for (const QString& name : lines) {
        for (const QString& pattern : patterns) {
            if (!pattern.isEmpty() && matchesPattern(name, pattern) &&
                !matchesPatternList(name, patternList))
                std::abort();
        }
    }
    // A total order: the same names come out the same whatever order they go in.
    QStringList forwards = lines, backwards = lines;
    std::reverse(backwards.begin(), backwards.end());
    sortNatural(forwards);
    sortNatural(backwards);
    if (forwards != backwards)
        std::abort();
    return 0;
}
