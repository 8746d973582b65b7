#pragma once
// A RealAudio metafile (.ram): text, one URL or path per line. Blank lines and
// lines starting with '#' are skipped; a line "--stop--" ends the list.
#include <QByteArray>
#include <QStringList>

namespace kinoru {

// The references in order, as written (a path's bytes kept losslessly). Throws
// KinoruError when the file is not text or holds more than metafile::kMaxEntries.
QStringList parseRam(const QByteArray& text);

} // namespace kinoru
