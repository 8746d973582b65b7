/*
 * Tests names against wildcard patterns. Name and pattern are both turned into case-folded code
 * points, and matchFolded then walks the two together, backing up to the last '*' when they part.
 * The list form splits at semicolons, folds the name once for all its patterns and stops at the
 * first match.
 */
#include "FileNamePattern.h"

#include <QChar>
#include <vector>

namespace kinoru {

namespace {

// Case-folded code points, so '?' takes a whole character outside the BMP too.
std::vector<char32_t> folded(QStringView text)
{
    std::vector<char32_t> out;
    out.reserve(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        out.push_back(QChar::toCaseFolded(c));
    }
    return out;
}

bool matchFolded(const std::vector<char32_t>& name, const std::vector<char32_t>& pattern)
{
    size_t n = 0, p = 0;
    size_t starP = size_t(-1), starN = 0;  // last '*' seen, and where its run ends so far
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == U'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (starP != size_t(-1)) {
            // Only the last '*' is retried. For "a.b.c" against "*.c", the first '.' fits but b is
            // not c, so the star grows until the second '.' is reached.
            p = starP + 1;  // let the last '*' take one more character
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'*')
        ++p;
    return p == pattern.size();
}

bool isAllFiles(QStringView pattern)
{
    // "*.*" means every file, names without a dot included.
    return pattern == u"*.*" || pattern == u"*";
}

} // namespace

bool matchesPattern(QStringView name, QStringView pattern)
{
    if (isAllFiles(pattern))
        return true;
    return matchFolded(folded(name), folded(pattern));
}

bool matchesPatternList(QStringView name, QStringView patternList)
{
    const std::vector<char32_t> foldedName = folded(name);
    qsizetype start = 0;
    // The bound includes size(), so an empty list or an empty last piece gets a pass too; start
    // then becomes size() + 1 and the loop ends.
    while (start <= patternList.size()) {
        qsizetype end = patternList.indexOf(u';', start);
        if (end < 0)
            end = patternList.size();
        const QStringView pattern = patternList.sliced(start, end - start);
        // Empty pieces, as in "*.a;;*.b", are skipped.
        if (!pattern.isEmpty() && (isAllFiles(pattern) || matchFolded(foldedName, folded(pattern))))
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace kinoru
