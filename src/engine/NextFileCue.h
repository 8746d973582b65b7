#pragma once
// The file cued behind the current one, as libmpv is to be given it: the
// verdict on the path asked last, kept so that an import telling the same cue
// at every file it adds asks the file system once, and libmpv's gapless sound,
// on only while an entry is queued behind the current one.
#include "PlayableFile.h"

#include <QString>

namespace kinoru {

class MpvSession;

class NextFileCue {
public:
    // Makes path the cue and returns it: its playable file, or an empty one
    // when path cannot be cued (not a readable file, or a metafile, whose
    // entries play one after another as it is opened).
    const PlayableFile& check(const QString& path);
    // The cue checked last.
    const PlayableFile& file() const { return m_file; }
    // Sets libmpv's gapless sound to wanted, unless it is so already.
    void syncGapless(MpvSession& session, bool wanted);

private:
    QString m_asked;        // the path the cue was last asked for
    PlayableFile m_file;    // that path when it can be cued, else empty
    bool m_gapless = false; // gapless sound as last set in libmpv
};

} // namespace kinoru
