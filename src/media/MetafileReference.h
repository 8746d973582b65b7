#pragma once
// Where a reference written in a metafile (an HREF, a line of a .ram file, a Ref
// of a reference file) points. Plain paths and file:// URLs are local files,
// relative ones taken from the metafile's own folder; the network schemes libmpv
// streams from are passed on as written; every other scheme is refused, so a
// metafile cannot make the player open libmpv's internal protocols.
#include <QString>

namespace kinoru {

struct MetafileReference {
    QString target;  // an absolute program path, or the URL as written
    bool isLocal = false;
};

// Throws KinoruError saying why when the reference is empty, names a refused
// scheme, is a file:// URL of another host, or holds a NUL (raw, or %00 in a URL).
// A plain path is a file name as written: a leading ":" is part of the name,
// and "%" escapes are decoded in URLs only.
MetafileReference resolveMetafileReference(const QString& written, const QString& baseFolder);

// `path` made absolute against `baseFolder` (an absolute folder) and cleaned,
// every character taken as part of a file name.
QString absoluteLocalPath(const QString& path, const QString& baseFolder);

} // namespace kinoru
