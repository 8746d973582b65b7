#pragma once
// What the file system says about one file, read by its exact bytes on disk:
// for the properties window. A file that is gone still gets its name and folder.
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace kinoru {

struct FileFacts {
    QString name;     // for display: a byte that is not UTF-8 shows as U+FFFD
    QString folder;
    bool readable = false;  // false: error says why; only name, folder and type are known
    QString error;
    bool regularFile = false;  // only a regular file is read for its content
    QString mimeType;  // e.g. "audio/x-wav"
    QString mimeComment;
    qint64 size = -1;
    QDateTime modified;
};

FileFacts readFileFacts(const QByteArray& nativePath);

} // namespace kinoru
