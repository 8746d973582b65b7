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
// scheme, or is a file:// URL of another host.
MetafileReference resolveMetafileReference(const QString& written, const QString& baseFolder);

} // namespace kinoru
