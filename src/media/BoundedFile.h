#pragma once
// Reading a whole outside file into memory, with a cap on its size checked
// before anything is read. Only regular files are read: a FIFO or a device
// named like a media file would block or never end.
#include <QByteArray>
#include <QString>

namespace kinoru {

// The bytes of the file at `path` (a program path, converted losslessly to the
// file system's bytes). Throws KinoruError in words for the user when the file
// cannot be opened, is not a regular file, or is larger than `maxBytes`.
QByteArray readBoundedFile(const QString& path, qint64 maxBytes);

// Up to `count` first bytes of the file, or nothing when it cannot be read; for
// telling a file's kind by its content. Never blocks on a FIFO.
QByteArray readFileStart(const QString& path, int count);

// The size that readBoundedFile refuses, in words ("1 MB").
QString sizeInWords(qint64 bytes);

} // namespace kinoru
