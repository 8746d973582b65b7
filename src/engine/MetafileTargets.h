#pragma once
// The targets a metafile's entries name, each looked at once, on the worker
// that read the metafile and within its budget: what it is by its name and
// first bytes (inspectFile), never its whole content. A target missing from
// the verdicts is one the player passes over without giving it to libmpv.
#include "PlayableFile.h"
#include "media/MetafileEntry.h"

#include <QHash>
#include <QList>
#include <QString>

namespace kinoru {

class MetafileBudget;

using MetafileTargets = QHash<QString, PlayableFile>;

// Every alternative of entries that may be given to libmpv: a network address
// as it is, a local file that is a readable regular file and no metafile
// (libmpv would expand that on its own). Throws what budget throws.
MetafileTargets checkMetafileTargets(const QList<MetafileEntry>& entries, MetafileBudget& budget);

} // namespace kinoru
