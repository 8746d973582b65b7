#pragma once
// MIDI songs the player has read and parsed on the GUI thread, waiting for the
// synthesis stream that libmpv opens for them on its own thread: the stream
// takes its song from here instead of reading the file again. A song is left
// for each load of a MIDI file and taken by that load's stream; one never
// taken (a cue dropped before libmpv opened it) gives way to newer ones.
#include "media/MidiSong.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <memory>
#include <utility>

namespace kinoru {

class MidiSongHandoff {
public:
    // Leaves the song for the stream libmpv opens at uri.
    void leave(const QByteArray& uri, std::shared_ptr<const MidiSong> song);
    // The song left for uri, taken out; null when there is none. Any thread.
    std::shared_ptr<const MidiSong> take(const QByteArray& uri);

private:
    // The current file's and the cued file's, and one being replaced.
    static constexpr qsizetype kMostWaiting = 3;

    QMutex m_mutex;
    QList<std::pair<QByteArray, std::shared_ptr<const MidiSong>>> m_waiting;
};

} // namespace kinoru
