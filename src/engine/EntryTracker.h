#pragma once
// Follows libmpv's playlist entries for the player component: which entry is
// the current file's, which one is cued to follow it, and when the current file
// has played to its end or failed. It is fed the facts of libmpv's events and
// says what they mean; the component sends the commands. It calls nothing, so a
// table of event sequences tests it without a window or libmpv.
//
// With gapless sound libmpv reads a file to its end while the last fraction of a
// second of its sound is still buffered, and begins the cued entry straight away;
// that entry's time then runs below 0 until the sound before it has been heard.
// So the current file has played to its end when, after libmpv has read it:
//  - the entry begun after it reports a time past 0, ends, or libmpv goes idle;
//  - the time its last reported position leaves to its length has passed (a
//    video behind it reports no time until its own first picture is ready); or
//  - nothing is queued after it (gapless sound is then off, and libmpv reports
//    the end only once all of its sound has played).
// Times are milliseconds of one steady clock, given with the facts.
#include "PlayingFile.h"

#include <QString>
#include <QtGlobal>

namespace kinoru {

class EntryTracker {
public:
    // What a fact means for the component, in the order it acts on them.
    struct Decision {
        bool failed = false;       // the current file has just failed: show file().failure
        bool stopEngine = false;   // libmpv would go on to an entry that must not play: stop it
        bool playedToEnd = false;  // the current file has just been heard to its end
    };
    // How the cue changed, for libmpv's playlist.
    struct CueChange {
        bool dropQueued = false;   // remove the queued entry behind the current one
        bool queue = false;        // queue cuePath() with loadfile ... append
        quint64 reply = 0;         // the reply id for that loadfile
    };
    enum class EndReason { Eof, Stop, Error, Other };

    // A file that reports at least this length has something in it to play.
    static constexpr double kShortestPlayable = 0.1;

    // The current file's record; only the tracker writes it.
    const PlayingFile& file() const { return m_file; }
    const QString& cuePath() const { return m_cue.path; }
    // An entry is queued behind the current file's in libmpv (gapless sound on).
    bool cueQueued() const { return m_cue.phase != PlayingFile::Phase::None; }
    // The current file is libmpv's current entry and open there.
    bool fileIsOpen() const { return m_file.isOpen() && m_file.entryId >= 0 && m_current == m_file.entryId; }
    // After the current file's end: libmpv plays an entry that nobody took over.
    bool strayEntryPlaying() const;
    // When the current file's sound will have been heard to its end, if it waits
    // for that and its position is known; -1 otherwise. clockReached() then.
    qint64 heardEndDueMs() const;

    // Starts a fresh record for a file to load with loadfile replace, which also
    // empties libmpv's playlist; returns the reply id for that loadfile. The cue
    // is kept only when the file is the same one again.
    // One entry of several that a list entry plays in turn (partOfSequence) has
    // its next one follow it, so nothing is cued behind it.
    quint64 beginLoad(QString path, bool playWhenLoaded, bool partOfSequence = false);
    // A file that failed before anything of it reached libmpv (a metafile with
    // nothing playable): the current file, by that path.
    void failUnloaded(QString path);
    // The current file is over without a file of its own in libmpv (a metafile
    // whose last entries could not be played, after one that was heard).
    void endUnloaded();
    // Whether the current file is to play once loaded, or wait at its start.
    void setPlayWhenLoaded(bool play);
    // libmpv cannot draw yet: the current file waits, and is loaded once it can.
    void setWaitingForView(bool waiting);
    // A frame was drawn: true for the current file's first, once.
    bool takeFirstFrame();
    // The remembered cue queued behind a file just loaded, when it can be.
    CueChange queueCue();
    // Nothing loaded any more (libmpv stopped).
    void close();

    // The path the next automatic advance will give ("" for none).
    CueChange setCue(const QString& path);
    // The cued entry has begun in libmpv and the file given is its path: the
    // advance takes it over instead of loading the file again.
    bool canAdopt(const QString& path) const;
    Decision adopt();
    // Decides what can be decided now without a new fact (after a take-over).
    Decision settle() { return checkHeard(); }

    // Facts from libmpv's events.
    Decision loadReplied(quint64 reply, int error, qint64 entryId);
    Decision started(qint64 entryId);
    // libmpv has opened the entry begun last: the record it belongs to (the
    // current file's or the cued one's), or null for an entry of neither.
    const PlayingFile* loaded();
    Decision ended(qint64 entryId, EndReason reason, int error);
    Decision positionChanged(double seconds, qint64 nowMs);
    void durationChanged(double seconds);
    // The entry begun last, as libmpv opened it: whether it has a picture to play.
    void videoTrackFound(bool found);
    Decision clockReached(qint64 nowMs);
    // The current file is paused: its sound is not heard on meanwhile, so no end
    // falls due until it resumes, and the time it stood still is not counted.
    void holdClock(qint64 nowMs);
    void releaseClock(qint64 nowMs);
    Decision heldAtEnd();
    Decision wentIdle();

private:
    PlayingFile* record(qint64 entryId);
    void forgetQueuedCue();
    Decision fail(FileFailure failure, int error);
    Decision pastCurrentFile();
    Decision checkHeard();

    PlayingFile m_file;         // the current file
    PlayingFile m_cue;          // the cued file: path alone until queued in libmpv
    qint64 m_current = -1;      // libmpv's entry begun last
    bool m_heardPast = false;   // what is heard has gone past the current file
    qint64 m_clockHeldSince = -1; // the current file is paused since then; -1 while not
    quint64 m_lastReply = 0;
};

} // namespace kinoru
