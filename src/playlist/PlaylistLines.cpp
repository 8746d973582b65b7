/*
 * Forms a list line from an entry's number and path at the moment it is read, fetching the path by
 * slot number from the store.
 */
#include "PlaylistLines.h"

#include "FileTitle.h"
#include "PlaylistStore.h"

namespace kinoru {

QString playlistLine(qint32 n, QStringView path)
{
    const QStringView title = FileTitle(path);
    QString line = QString::number(n);
    line.reserve(line.size() + 2 + title.size());
    line += QLatin1String("  ");
    line += title;
    return line;
}

const QString& PlaylistLines::path(qint32 n) const
{
    return m_store.strFiles[size_t(n)];
}

} // namespace kinoru
