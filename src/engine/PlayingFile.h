#pragma once
// What the player knows of one file in libmpv: the file it plays now, or the one
// cued to follow it. A new file starts from a fresh record, so nothing of the
// previous one carries over; a cued file's record becomes the current one whole.
#include <QString>
#include <QtGlobal>

namespace kinoru {

enum class FileFailure {
    None,
    NotOpened,        // libmpv refused the load
    NotPlayed,        // libmpv ended it with an error
    NothingPlayable,  // it ended before anything of it was decoded
};

struct PlayingFile {
    bool hasBegun() const { return stage != Stage::Given; }
    bool isOpen() const { return stage == Stage::Open; }
    bool isReadToEnd() const { return stage == Stage::ReadToEnd; }

    enum class Phase {
        None,     // no file: the record of nothing loaded
        Playing,  // given and not yet over: loading, playing or stopped at its start
        Ended,    // heard to its end; libmpv holds it on its last frame
        Failed,   // see failure
    };

    QString path;
    Phase phase = Phase::None;
    FileFailure failure = FileFailure::None;
    int error = 0;                // libmpv's error code with the failure, 0 when it gave none

    // How far libmpv has gone with its entry, in this order (Closed and ReadToEnd
    // both come after Open, from Begun as well).
    enum class Stage {
        Given,      // not begun in libmpv yet
        Begun,      // libmpv has begun it
        Open,       // open in libmpv and not yet read to its end there
        Closed,     // closed before its end (stopped, replaced or failed)
        ReadToEnd,  // libmpv has read it to its end (its sound may still be playing)
    };

    quint64 loadReply = 0;        // reply id of the loadfile that made its entry
    qint64 entryId = -1;          // libmpv's playlist entry, -1 until the reply names it
    bool awaitingEntry = false;   // the reply named no entry: the next entry started is this one
    Stage stage = Stage::Given;
    bool progressed = false;      // something of it was decoded: its time passed 0, or it
                                  // reports a length of a tenth of a second or more
    double duration = -1;         // its length in seconds, -1 while unknown
    bool hasVideo = false;        // it has a video track of its own (not cover art)
    double heardAt = -1;          // the position heard at heardAtMs (libmpv's time, which
    qint64 heardAtMs = -1;        // allows for the sound output's delay), -1 while none
    bool awaitingFrame = false;   // open; its first frame is still to be drawn
    bool playWhenLoaded = true;   // play, as against stop: stopped files wait at their start
    bool waitingForView = false;  // given before libmpv could draw; loaded once it can
    bool partOfSequence = false;  // one of several entries a list entry plays in turn:
                                  // its next one follows it, so nothing is cued behind it
};

} // namespace kinoru
