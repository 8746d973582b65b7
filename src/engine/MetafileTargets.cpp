/*
 * Sorts the targets of a metafile into those that may be loaded and those left out, keyed by the
 * target text exactly as the entries give it. Network addresses are accepted unopened, and other
 * targets go through inspectFile() under the shared budget.
 */
#include "MetafileTargets.h"

#include "common/KinoruError.h"
#include "media/MetafileBudget.h"

#include <QSet>

namespace kinoru {

namespace {

// A metafile's entry may be a network address; everything else the player is
// given is a local file.
bool isNetworkAddress(const QString& target)
{
    return !target.startsWith(u'/') && target.contains(QLatin1String("://"));
}

} // namespace

MetafileTargets checkMetafileTargets(const QList<MetafileEntry>& entries, MetafileBudget& budget)
{
    MetafileTargets playable;
    QSet<QString> looked;
    for (const MetafileEntry& entry : entries) {
        for (const QString& target : entry.alternatives) {
            // Targets that were rejected are remembered too, so a repeat costs no second
            // inspection.
            if (looked.contains(target))
                continue;
            looked.insert(target);
            budget.checkCancelled();
            if (isNetworkAddress(target)) {
                playable.insert(target, PlayableFile{target, target.toUtf8(), PlayableFile::Kind::Media});
                continue;
            }
            try {
                PlayableFile file = inspectFile(target, &budget);
                if (file.kind != PlayableFile::Kind::Metafile)
                    playable.insert(target, std::move(file));
            } catch (const MetafileBudgetExceeded&) {
                // An exceeded budget ends the whole check, while another KinoruError drops just
                // its own target.
                throw;
            } catch (const KinoruError&) {
                // Not playable: passed over.
            }
        }
    }
    return playable;
}

} // namespace kinoru
