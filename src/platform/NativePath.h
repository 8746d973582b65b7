#pragma once
// The two path conversions between the program's Unicode strings and the file
// system's bytes. A byte that is not part of valid UTF-8 travels as one code unit
// U+DC80..U+DCFF (as Python's surrogateescape does), so every listed name reaches
// the file system again as the exact bytes on disk.
#include <QByteArray>
#include <QString>

namespace kinoru {

QString fromNativePath(const QByteArray& bytes);
QByteArray toNativePath(const QString& path);

} // namespace kinoru
