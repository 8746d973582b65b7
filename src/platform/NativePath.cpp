/*
 * Converts paths between bytes and UTF-16 strings so that the bytes survive the trip there and
 * back. fromNativePath asks validSequence about each position and turns a byte it refuses into one
 * low surrogate; toNativePath writes characters with appendUtf8 and turns those surrogates back
 * into bytes. This holds only while both use the same range and validSequence refuses encoded
 * surrogates.
 */
#include "NativePath.h"

namespace kinoru {

namespace {

// Length of the valid UTF-8 sequence starting at i, or 0 when it is not valid
// (overlong forms, encoded surrogates and code points past U+10FFFF are not).
int validSequence(const QByteArray& b, qsizetype i, char32_t& cp)
{
    const auto at = [&](qsizetype k) { return static_cast<unsigned char>(b[k]); };
    const unsigned char c = at(i);
    int len;
    char32_t min;
    if (c < 0x80) { cp = c; return 1; }
    if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; min = 0x10000; }
    else return 0;
    if (i + len > b.size())
        return 0;
    for (int k = 1; k < len; ++k) {
        const unsigned char cc = at(i + k);
        if ((cc & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (cc & 0x3F);
    }
    // E3 81 82 gives 3, then 0xC1, then 0x3042, which is not below 0x800 and is accepted. C0 AF
    // gives 0x2F, below 0x80, and is refused. ED B2 80 would give U+DC80, which toNativePath would
    // write as the single byte 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

void appendUtf8(QByteArray& out, char32_t cp)
{
    if (cp < 0x80) {
        out.append(char(cp));
    } else if (cp < 0x800) {
        out.append(char(0xC0 | (cp >> 6)));
        out.append(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.append(char(0xE0 | (cp >> 12)));
        out.append(char(0x80 | ((cp >> 6) & 0x3F)));
        out.append(char(0x80 | (cp & 0x3F)));
    } else {
        out.append(char(0xF0 | (cp >> 18)));
        out.append(char(0x80 | ((cp >> 12) & 0x3F)));
        out.append(char(0x80 | ((cp >> 6) & 0x3F)));
        out.append(char(0x80 | (cp & 0x3F)));
    }
}

} // namespace

QString fromNativePath(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t cp = 0;
        const int len = validSequence(bytes, i, cp);
        if (len == 0) {
            // Only bytes from 0x80 up are refused, so the unit lies in U+DC80..U+DCFF. One byte is
            // consumed, and decoding resumes at the next.
            out.append(QChar(char16_t(0xDC00 + static_cast<unsigned char>(bytes[i]))));
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            out.append(QChar::highSurrogate(cp));
            out.append(QChar::lowSurrogate(cp));
        } else {
            out.append(QChar(char16_t(cp)));
        }
        i += len;
    }
    return out;
}

QByteArray toNativePath(const QString& path)
{
    QByteArray out;
    out.reserve(path.size() * 3);
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t u = path[i].unicode();
        // Pairs are tested before escapes: U+1F480 is D83D DC80, and its second half alone would
        // be taken for the byte 0x80.
        if (QChar::isHighSurrogate(u) && i + 1 < path.size() && path[i + 1].isLowSurrogate()) {
            appendUtf8(out, QChar::surrogateToUcs4(u, path[i + 1].unicode()));
            ++i;
        } else if (u >= 0xDC80 && u <= 0xDCFF) {
            out.append(char(u - 0xDC00));  // an escaped byte goes back as itself
        } else if (QChar::isSurrogate(u)) {
            out.append('?');  // a lone surrogate names no file
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

} // namespace kinoru
