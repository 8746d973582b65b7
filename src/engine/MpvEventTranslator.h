#pragma once
// Turns libmpv's event stream into the engine's terms: which load a reply
// answers, which playlist entry starts or ends and why, the preload hook, and
// the values of the properties followed, each read from libmpv's node. The
// properties followed stand in one table; observe() asks libmpv for them.
#include "EntryTracker.h"
#include "MediaTrack.h"

#include <QSize>
#include <QtGlobal>

struct mpv_event;

namespace kinoru {

class MpvSession;

class MpvEventTranslator {
public:
    // What the events mean, as the engine receives them.
    class Listener {
    public:
        virtual ~Listener() = default;
        // A command's reply; entryId is the playlist entry a loadfile made, or -1.
        virtual void loadReplied(quint64 reply, int error, qint64 entryId) = 0;
        virtual void fileStarted(qint64 entryId) = 0;
        virtual void fileLoaded() = 0;
        virtual void fileEnded(qint64 entryId, EntryTracker::EndReason reason, int error) = 0;
        virtual void engineIdle() = 0;
        // libmpv waits at the file's opening until the hook is continued.
        virtual void filePreloaded(quint64 hookId) = 0;
        // A seek has been done: the positions from here on are the new ones.
        virtual void seekDone() = 0;
        // hasVideo: a video track feeds the picture; size: its output size, or empty.
        virtual void videoOutputChanged(bool hasVideo, QSize size) = 0;
        virtual void timePosChanged(double seconds) = 0;
        // -1 while the length is unknown.
        virtual void lengthChanged(double seconds) = 0;
        virtual void seekabilityChanged(bool seekable) = 0;
        // libmpv has read all of the file and holds it open on its last frame.
        virtual void eofReached() = 0;
        // The current file's audio and subtitle tracks (the picture's are left out).
        virtual void trackListChanged(const MediaTracks& tracks) = 0;
    };

    explicit MpvEventTranslator(Listener& listener) : m_listener(listener) {}

    // Follows the table's properties and sets the preload hook on session.
    static void observe(MpvSession& session);
    // Tells the listener what event means; events of no interest are dropped.
    void translate(const mpv_event& event) const;

private:
    Listener& m_listener;
};

} // namespace kinoru
