#pragma once
// The local files of a text/uri-list, as a file manager puts them on a drag:
// one URI a line, '#' lines are comments. A file: URI (no host, or localhost)
// becomes its path as the exact bytes its percent escapes stand for, so a name
// that is not UTF-8 reaches the file system unchanged.
#include <QByteArray>
#include <QList>
#include <QString>

namespace kinoru {

inline const QString kUriListFormat = QStringLiteral("text/uri-list");

struct UriListPaths {
    QList<QByteArray> paths;  // in the order of the list
    qint32 notLocal = 0;      // URIs that name no local file (other schemes, other hosts)
};

UriListPaths localPathsOfUriList(const QByteArray& uriList);

} // namespace kinoru
