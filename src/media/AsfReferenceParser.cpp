/*
 * Turns the bytes of a reference text into its list of addresses. The marker is checked first,
 * then each line is split at its first "=" and filed under its number, so the map's key order
 * becomes the order of the result.
 */
#include "AsfReferenceParser.h"

#include "common/KinoruError.h"
#include "platform/NativePath.h"

#include <QMap>

namespace kinoru {

namespace {

QByteArray withoutByteOrderMark(const QByteArray& text)
{
    return text.startsWith("\xEF\xBB\xBF") ? text.mid(3) : text;
}

} // namespace

bool isAsfReference(const QByteArray& start)
{
    return withoutByteOrderMark(start).trimmed().left(11).compare("[Reference]", Qt::CaseInsensitive) == 0;
}

QStringList parseAsfReference(const QByteArray& text)
{
    if (text.contains('\0') || !isAsfReference(text))
        throw KinoruError(QStringLiteral("[Reference] で始まるテキストではありません。"));
    QMap<qint64, QString> byNumber;
    const QList<QByteArray> lines = withoutByteOrderMark(text).split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype equals = line.indexOf('=');
        if (equals < 0 || !line.left(3).toLower().startsWith("ref"))
            continue;
        bool isNumber = false;
        // In "Ref12=a" the "=" is at 5, so two characters from 3 on give 12; "Ref=a" gives no
        // number and is dropped.
        const qint64 number = line.mid(3, equals - 3).trimmed().toLongLong(&isNumber);
        const QByteArray value = line.mid(equals + 1).trimmed();
        // The first value wins when a number is repeated.
        if (isNumber && !value.isEmpty() && !byNumber.contains(number))
            byNumber.insert(number, fromNativePath(value));
    }
    if (byNumber.isEmpty())
        throw KinoruError(QStringLiteral("参照 (Ref1= など) が一つもありません。"));
    return byNumber.values();
}

} // namespace kinoru
