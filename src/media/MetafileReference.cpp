#include "MetafileReference.h"

#include "common/KinoruError.h"
#include "platform/NativePath.h"

#include <QDir>

namespace kinoru {

namespace {

constexpr const char* kNetworkSchemes[] = {"http", "https", "mms", "mmsh", "mmst", "rtsp"};

// The scheme of a URL (letters, digits, + - . after a first letter, then a colon),
// or an empty string when the text has none and so is a plain path. A single
// letter is a Windows drive ("C:\..."), not a scheme; it is refused all the same.
QString schemeOf(const QString& text)
{
    const qsizetype colon = text.indexOf(u':');
    if (colon <= 0 || !text[0].isLetter() || text[0].unicode() > 0x7F)
        return {};
    for (qsizetype i = 1; i < colon; ++i) {
        const QChar c = text[i];
        if (c.unicode() > 0x7F || !(c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.'))
            return {};
    }
    return text.left(colon).toLower();
}

// The local path of a file:// URL: its percent-escapes are the file name's bytes.
QString fileUrlPath(const QString& url)
{
    const auto decoded = [](const QString& path) {
        return fromNativePath(QByteArray::fromPercentEncoding(toNativePath(path)));
    };
    QString rest = url.mid(int(sizeof "file:" - 1));
    if (!rest.startsWith(QLatin1String("//")))
        return decoded(rest);  // "file:/music/a.mp3"
    rest = rest.mid(2);
    const qsizetype slash = rest.indexOf(u'/');
    const QString host = slash < 0 ? rest : rest.left(slash);
    if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
        throw KinoruError(QStringLiteral("別のコンピュータのファイル (%1) は開けません。").arg(url));
    if (slash < 0)
        throw KinoruError(QStringLiteral("ファイルの URL にパスがありません: %1").arg(url));
    return decoded(rest.mid(slash));
}

// A file name cannot hold NUL: one would cut the name where the file system
// reads it, and open another file than the one written.
[[noreturn]] void nulInReference(const QString& written)
{
    // Concatenated, not arg(): the text holds "%00" and may hold "%1".
    throw KinoruError(QStringLiteral("参照に NUL 文字 (%00) が含まれているため開きません: ") +
                      QString(written).replace(QChar(u'\0'), QLatin1String("\\0")));
}

void refuseNul(const QString& text, const QString& written)
{
    if (text.contains(QChar(u'\0')))
        nulInReference(written);
}

bool hasEscapedNul(const QString& url)
{
    for (qsizetype at = url.indexOf(u'%'); at >= 0 && at + 2 < url.size(); at = url.indexOf(u'%', at + 1)) {
        if (url[at + 1] == u'0' && url[at + 2] == u'0')
            return true;
    }
    return false;
}

} // namespace

QString absoluteLocalPath(const QString& path, const QString& baseFolder)
{
    // Built by hand: QDir takes a path beginning with ":" for one of Qt's resources.
    if (path.startsWith(u'/'))
        return QDir::cleanPath(path);
    QString base = baseFolder;
    if (!base.endsWith(u'/'))
        base += u'/';
    return QDir::cleanPath(base + path);
}

MetafileReference resolveMetafileReference(const QString& written, const QString& baseFolder)
{
    const QString text = written.trimmed();
    if (text.isEmpty())
        throw KinoruError(QStringLiteral("参照先が空です。"));
    refuseNul(text, written);
    const QString scheme = schemeOf(text);
    if (scheme.isEmpty())
        return {absoluteLocalPath(text, baseFolder), true};
    if (hasEscapedNul(text))
        nulInReference(text);
    if (scheme == QLatin1String("file")) {
        const QString path = fileUrlPath(text);
        refuseNul(path, text);
        return {absoluteLocalPath(path, baseFolder), true};
    }
    for (const char* allowed : kNetworkSchemes) {
        if (scheme == QLatin1String(allowed))
            return {text, false};
    }
    throw KinoruError(QStringLiteral("%1: の参照には対応していません: %2").arg(scheme, text));
}

} // namespace kinoru
