#include "EntryTracker.h"

namespace kinoru {

using Phase = PlayingFile::Phase;
using Stage = PlayingFile::Stage;

PlayingFile* EntryTracker::record(qint64 entryId)
{
    if (entryId < 0)
        return nullptr;
    if (entryId == m_file.entryId)
        return &m_file;
    if (cueQueued() && entryId == m_cue.entryId)
        return &m_cue;
    return nullptr;
}

bool EntryTracker::strayEntryPlaying() const
{
    return m_file.phase != Phase::Playing && m_file.isReadToEnd() && m_current != m_file.entryId;
}

void EntryTracker::forgetQueuedCue()
{
    const QString path = m_cue.path;
    m_cue = PlayingFile{};
    m_cue.path = path;
}

void EntryTracker::failUnloaded(QString path)
{
    close();
    m_file.path = std::move(path);
    m_file.phase = Phase::Failed;
}

void EntryTracker::endUnloaded()
{
    m_file.phase = Phase::Ended;
}

void EntryTracker::setPlayWhenLoaded(bool play)
{
    m_file.playWhenLoaded = play;
}

void EntryTracker::setWaitingForView(bool waiting)
{
    m_file.waitingForView = waiting;
}

bool EntryTracker::takeFirstFrame()
{
    if (!m_file.awaitingFrame || !fileIsOpen())
        return false;
    m_file.awaitingFrame = false;
    return true;
}

quint64 EntryTracker::beginLoad(QString path, bool playWhenLoaded, bool partOfSequence)
{
    // The cue stays for the same file opened again; another file is given by
    // a move, and the one who moved tells the next cue.
    if (path == m_file.path)
        forgetQueuedCue();
    else
        m_cue = PlayingFile{};
    m_file = PlayingFile{};
    m_file.path = std::move(path);
    m_file.phase = Phase::Playing;
    m_file.playWhenLoaded = playWhenLoaded;
    m_file.partOfSequence = partOfSequence;
    m_file.loadReply = ++m_lastReply;
    m_heardPast = false;
    m_clockHeldSince = -1;
    return m_file.loadReply;
}

EntryTracker::CueChange EntryTracker::queueCue()
{
    // Not behind a file that is over (libmpv would start the cue by itself),
    // behind one whose own next entry follows it, nor behind an entry that began
    // after the current file's end.
    const bool strayAhead = m_file.isReadToEnd() && m_current != m_file.entryId;
    if (m_cue.path.isEmpty() || cueQueued() || m_file.phase != Phase::Playing || m_file.waitingForView
        || m_file.partOfSequence || strayAhead)
        return {};
    m_cue.phase = Phase::Playing;
    m_cue.loadReply = ++m_lastReply;
    CueChange change;
    change.queue = true;
    change.reply = m_cue.loadReply;
    return change;
}

void EntryTracker::close()
{
    m_file = PlayingFile{};
    forgetQueuedCue();
    m_heardPast = false;
    m_clockHeldSince = -1;
}

EntryTracker::CueChange EntryTracker::setCue(const QString& path)
{
    if (path == m_cue.path)
        return {};
    CueChange change;
    // One that has begun already plays on until the current file's end, taken
    // over by nobody; one still waiting is taken out of libmpv's playlist.
    change.dropQueued = cueQueued() && !m_cue.hasBegun();
    m_cue = PlayingFile{};
    m_cue.path = path;
    const CueChange queued = queueCue();
    change.queue = queued.queue;
    change.reply = queued.reply;
    return change;
}

bool EntryTracker::canAdopt(const QString& path) const
{
    return cueQueued() && m_cue.hasBegun() && !path.isEmpty() && path == m_cue.path;
}

EntryTracker::Decision EntryTracker::adopt()
{
    m_file = m_cue;
    m_file.playWhenLoaded = true;
    m_file.awaitingFrame = m_file.isOpen();
    m_cue = PlayingFile{};
    m_heardPast = false;
    m_clockHeldSince = -1;
    Decision decision;
    if (m_file.phase == Phase::Failed)
        decision.failed = true;
    else if (m_file.isReadToEnd() && !m_file.progressed)
        decision = fail(FileFailure::NothingPlayable, 0);
    return decision;
}

EntryTracker::Decision EntryTracker::fail(FileFailure failure, int error)
{
    m_file.phase = Phase::Failed;
    m_file.failure = failure;
    m_file.error = error;
    if (m_file.isOpen())
        m_file.stage = Stage::Closed;
    // libmpv would go on to the queued entry, and a failed file stays where it is.
    forgetQueuedCue();
    Decision decision;
    decision.failed = true;
    decision.stopEngine = true;
    return decision;
}

EntryTracker::Decision EntryTracker::loadReplied(quint64 reply, int error, qint64 entryId)
{
    if (reply == 0)
        return {};
    if (reply == m_file.loadReply && m_file.phase == Phase::Playing) {
        if (error < 0)
            return fail(FileFailure::NotOpened, error);
        m_file.entryId = entryId;
        m_file.awaitingEntry = entryId < 0;
    } else if (cueQueued() && reply == m_cue.loadReply) {
        if (error < 0) {
            // Not queued after all: the advance loads the file as it would without a cue.
            m_cue.phase = Phase::None;
            return checkHeard();
        }
        m_cue.entryId = entryId;
        m_cue.awaitingEntry = entryId < 0;
    }
    return {};
}

EntryTracker::Decision EntryTracker::started(qint64 entryId)
{
    m_current = entryId;
    // An engine that does not name the entry in its reply: the next one begun is it.
    if (m_file.awaitingEntry) {
        m_file.entryId = entryId;
        m_file.awaitingEntry = false;
    } else if (cueQueued() && m_cue.awaitingEntry && m_file.isReadToEnd()) {
        m_cue.entryId = entryId;
        m_cue.awaitingEntry = false;
    }
    if (PlayingFile* r = record(entryId); r && r->stage == Stage::Given)
        r->stage = Stage::Begun;
    return {};
}

const PlayingFile* EntryTracker::loaded()
{
    PlayingFile* r = record(m_current);
    if (!r || r->phase != Phase::Playing)
        return nullptr;
    r->stage = Stage::Open;
    r->awaitingFrame = true;
    return r;
}

EntryTracker::Decision EntryTracker::ended(qint64 entryId, EndReason reason, int error)
{
    PlayingFile* r = record(entryId);
    if (!r) {
        // An entry begun after the current file's end, which nobody took over.
        if (entryId == m_current && reason != EndReason::Stop)
            return pastCurrentFile();
        return {};
    }
    if (r->isOpen())
        r->stage = Stage::Closed;
    if (r->phase != Phase::Playing)
        return {};
    if (reason == EndReason::Error) {
        if (r == &m_file)
            return fail(FileFailure::NotPlayed, error);
        r->phase = Phase::Failed;
        r->failure = FileFailure::NotPlayed;
        r->error = error;
    } else if (reason != EndReason::Eof) {
        return {};  // stopped or replaced: no end of ours
    }
    r->stage = Stage::ReadToEnd;
    return r == &m_cue ? pastCurrentFile() : checkHeard();
}

EntryTracker::Decision EntryTracker::positionChanged(double seconds, qint64 nowMs)
{
    if (!(seconds > 0))
        return {};
    PlayingFile* r = record(m_current);
    if (r && r->phase == Phase::Playing) {
        r->progressed = true;
        r->heardAt = seconds;
        r->heardAtMs = nowMs;
    }
    return r == &m_file ? Decision{} : pastCurrentFile();
}

void EntryTracker::durationChanged(double seconds)
{
    PlayingFile* r = record(m_current);
    if (!r || r->phase != Phase::Playing)
        return;
    r->duration = seconds;
    if (seconds >= kShortestPlayable - 1e-9)
        r->progressed = true;
}

void EntryTracker::videoTrackFound(bool found)
{
    if (PlayingFile* r = record(m_current))
        r->hasVideo = found;
}

void EntryTracker::holdClock(qint64 nowMs)
{
    if (m_clockHeldSince < 0)
        m_clockHeldSince = nowMs;
}

void EntryTracker::releaseClock(qint64 nowMs)
{
    if (m_clockHeldSince < 0)
        return;
    // A position heard before the pause moves on by the time it stood still;
    // one heard meanwhile (after a seek) is where playing goes on from now.
    if (m_file.heardAtMs >= m_clockHeldSince)
        m_file.heardAtMs = nowMs;
    else if (m_file.heardAtMs >= 0)
        m_file.heardAtMs += nowMs - m_clockHeldSince;
    m_clockHeldSince = -1;
}

qint64 EntryTracker::heardEndDueMs() const
{
    if (m_clockHeldSince >= 0)
        return -1;
    const bool waits = m_file.phase == Phase::Playing && m_file.isReadToEnd() && !m_heardPast
                       && (cueQueued() || m_current != m_file.entryId);
    if (!waits || m_file.heardAtMs < 0 || m_file.duration < m_file.heardAt)
        return -1;
    return m_file.heardAtMs + qint64((m_file.duration - m_file.heardAt) * 1000.0 + 0.5);
}

EntryTracker::Decision EntryTracker::clockReached(qint64 nowMs)
{
    const qint64 due = heardEndDueMs();
    if (due < 0 || nowMs < due)
        return {};
    m_heardPast = true;
    return checkHeard();
}

EntryTracker::Decision EntryTracker::heldAtEnd()
{
    PlayingFile* r = record(m_current);
    if (!r)
        return pastCurrentFile();
    if (!r->isOpen() || r->phase != Phase::Playing)
        return {};
    r->stage = Stage::ReadToEnd;
    return r == &m_cue ? pastCurrentFile() : checkHeard();
}

EntryTracker::Decision EntryTracker::wentIdle()
{
    return pastCurrentFile();
}

EntryTracker::Decision EntryTracker::pastCurrentFile()
{
    // Only what begins after the current file's end is past it; events of files
    // replaced before carry on arriving for a while.
    if (!m_file.isReadToEnd())
        return {};
    m_heardPast = true;
    return checkHeard();
}

EntryTracker::Decision EntryTracker::checkHeard()
{
    if (m_file.phase != Phase::Playing || !m_file.isReadToEnd())
        return {};
    // Its end came before anything of it was decoded (a cut or broken file
    // libmpv still opens): a failure, so a list of such files stops there.
    if (!m_file.progressed)
        return fail(FileFailure::NothingPlayable, 0);
    const bool followed = cueQueued() || m_current != m_file.entryId;
    if (followed && !m_heardPast)
        return {};
    m_file.phase = Phase::Ended;
    Decision decision;
    decision.playedToEnd = true;
    return decision;
}

} // namespace kinoru
