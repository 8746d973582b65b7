#pragma once
// A MIDI song ready to play: every event of every track in time order, each at
// its time in sample frames of kSampleRate, and the song's length.
#include <QByteArray>
#include <cstdint>
#include <vector>

namespace kinoru {

// Sixteen bytes, as a long song holds hundreds of thousands of them.
struct MidiEvent {
    qint64 frame = 0;
    // A channel message: its status byte (0x80..0xEF) and data bytes. A system
    // exclusive message: status 0xF0, and its body (without F0 and F7) is
    // MidiSong::sysexMessages[sysexIndex].
    quint8 status = 0;
    quint8 data1 = 0;
    quint8 data2 = 0;
    quint32 sysexIndex = 0;
};

struct MidiSong {
    static constexpr int kSampleRate = 44100;

    std::vector<MidiEvent> events;  // by frame; events of one frame in file order
    std::vector<QByteArray> sysexMessages;
    qint64 lastEventFrame = 0;      // the time of the last event of any track
};

} // namespace kinoru
