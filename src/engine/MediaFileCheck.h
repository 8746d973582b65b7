#pragma once
// The check a path passes before it is given to libmpv: it must name an existing,
// readable regular file. Uses stat and access only, so a FIFO or a device is never opened.
#include <QByteArray>
#include <QString>

namespace kinoru {

// Throws KinoruError naming the file when it is missing, not a regular file or not readable.
void checkMediaFile(const QString& path);
// The same, for a path already converted to the file system's bytes.
void checkMediaFile(const QString& path, const QByteArray& nativePath);

} // namespace kinoru
