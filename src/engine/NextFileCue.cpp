/*
 * Both functions remember the last request and return early when it repeats, sparing the file
 * system and libmpv.
 */
#include "NextFileCue.h"

#include "MpvNames.h"
#include "MpvSession.h"
#include "common/KinoruError.h"

namespace kinoru {

const PlayableFile& NextFileCue::check(const QString& path)
{
    if (path == m_asked)
        return m_file;
    m_asked = path;
    // Cleared first, so a path that classifyFile refuses leaves no earlier cue.
    m_file = {};
    try {
        if (!path.isEmpty())
            m_file = classifyFile(path);
    } catch (const KinoruError&) {
    }
    if (m_file.kind == PlayableFile::Kind::Metafile)
        m_file = {};
    return m_file;
}

void NextFileCue::syncGapless(MpvSession& session, bool wanted)
{
    if (wanted == m_gapless)
        return;
    session.setStringAsync(mpv::kGaplessAudio, wanted ? mpv::kYes : mpv::kNo);
    // Not reached when the call above throws, so the next sync tries again.
    m_gapless = wanted;
}

} // namespace kinoru
