#include "UriList.h"

namespace kinoru {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "%XX" is the byte XX; a '%' without two hex digits after it stands for itself.
QByteArray percentDecoded(const QByteArray& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            bytes.append(char(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            bytes.append(text[i]);
        }
    }
    return bytes;
}

// The path of a file: URI with an empty or local host; empty for any other URI.
QByteArray localPath(QByteArray uri)
{
    const QByteArray scheme = uri.left(5).toLower();
    if (scheme != "file:")
        return {};
    QByteArray rest = uri.mid(5);
    if (rest.startsWith("//")) {
        const qsizetype slash = rest.indexOf('/', 2);
        if (slash < 0)
            return {};
        const QByteArray host = rest.mid(2, slash - 2).toLower();
        if (!host.isEmpty() && host != "localhost")
            return {};
        rest = rest.mid(slash);
    }
    if (!rest.startsWith('/') || rest.contains('?') || rest.contains('#'))
        return {};
    const QByteArray path = percentDecoded(rest);
    // No file name holds a NUL byte.
    if (path.contains('\0'))
        return {};
    return path;
}

} // namespace

UriListPaths localPathsOfUriList(const QByteArray& uriList)
{
    UriListPaths result;
    for (QByteArray line : uriList.split('\n')) {
        line = line.trimmed();  // lines end in CR LF; some senders give LF alone
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QByteArray path = localPath(line);
        if (path.isEmpty())
            ++result.notLocal;
        else
            result.paths.append(path);
    }
    return result;
}

} // namespace kinoru
