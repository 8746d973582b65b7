/*
 * Turns the text of a playlist into a list of references in one pass over its lines, throwing
 * instead of returning a partial list when the text is unacceptable.
 */
#include "RamParser.h"

#include "MetafileLimits.h"
#include "common/KinoruError.h"
#include "platform/NativePath.h"

namespace kinoru {

QStringList parseRam(const QByteArray& text)
{
    if (text.contains('\0'))
        throw KinoruError(QStringLiteral("テキストのファイルではありません。"));
    QStringList references;
    const QByteArray body = text.startsWith("\xEF\xBB\xBF") ? text.mid(3) : text;
    for (const QByteArray& raw : body.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line == "--stop--")
            break;
        // Tested before the append, so exactly kMaxEntries references pass and one more throws;
        // blank and comment lines never count.
        if (references.size() == metafile::kMaxEntries)
            throw KinoruError(QStringLiteral("項目が多すぎます (%1 項目まで)。").arg(metafile::kMaxEntries));
        references.append(fromNativePath(line));
    }
    return references;
}

} // namespace kinoru
