#pragma once
// One entry of a media metafile: what to play at its place, as alternatives in
// order of preference. The player plays the first that opens; the others are
// fallbacks. Each is either a local file, as an absolute program path (see
// NativePath), or a URL of a network scheme libmpv is allowed to open.
#include <QStringList>

namespace kinoru {

struct MetafileEntry {
    QStringList alternatives;

    friend bool operator==(const MetafileEntry&, const MetafileEntry&) = default;
};

} // namespace kinoru
