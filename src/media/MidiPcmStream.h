#pragma once
// A MIDI file as a seekable byte stream of 16-bit stereo PCM in a WAV header,
// synthesized as it is read: nothing is rendered ahead and nothing is written
// to disk, so a long song starts as fast as a short one and takes the same
// memory. One stream owns its song and its synthesizer; it is used from one
// thread at a time (libmpv's stream callbacks) and shares nothing.
//
// A seek, and a frame with very many events, send only the events that shape
// the sound from there on (MidiEventCoalescer): a file of a million messages
// at one time seeks as fast as a short song.
#include "MidiSong.h"
#include "MidiSynthesizer.h"

#include <QString>
#include <array>
#include <memory>

namespace kinoru {

class MidiPcmStream {
public:
    static constexpr int kHeaderBytes = 44;
    static constexpr int kFrameBytes = 4;  // two 16-bit samples
    // Time after the last event for released notes and reverb to fade.
    static constexpr qint64 kTailFrames = MidiSong::kSampleRate;
    // A frame with more events than this sends them coalesced; real music has
    // far fewer at one time, and is played exactly as written.
    static constexpr size_t kCoalesceAbove = 256;

    // Reads the song, loads libfluidsynth and the soundfont. Throws KinoruError
    // in words for the user.
    explicit MidiPcmStream(const QString& path);
    // The same for a song already read.
    explicit MidiPcmStream(MidiSong song);
    // The song played by the given synthesizer.
    MidiPcmStream(MidiSong song, std::unique_ptr<MidiSynthesizer> synthesizer);
    ~MidiPcmStream();
    MidiPcmStream(const MidiPcmStream&) = delete;
    MidiPcmStream& operator=(const MidiPcmStream&) = delete;

    // What opening the stream would throw, without making a synthesizer: the
    // player asks this on the GUI thread, where a message can be shown.
    static void checkPlayable(const QString& path);

    // The whole stream, header included.
    qint64 size() const { return kHeaderBytes + m_frames * kFrameBytes; }
    qint64 frames() const { return m_frames; }

    // Up to `bytes` bytes at the stream's position, which moves past them; 0 at
    // the end, -1 when the synthesizer fails.
    qint64 read(char* buffer, qint64 bytes);
    // False when `offset` lies outside the stream.
    bool seek(qint64 offset);

private:
    void renderInto(qint16* samples, qint64 frames);
    void sendEventsOfThisFrame();
    void moveSynthesizerTo(qint64 frame);
    void send(const MidiEvent& event);

    MidiSong m_song;
    std::unique_ptr<MidiSynthesizer> m_synth;
    qint64 m_frames = 0;
    std::array<char, kHeaderBytes> m_header{};

    qint64 m_position = 0;   // of the next byte read
    qint64 m_nextFrame = 0;  // the synthesizer's next frame
    size_t m_nextEvent = 0;  // the first event not yet sent
    bool m_failed = false;
    // Rendered frames not yet read, for reads that end inside a frame or a chunk.
    static constexpr qint64 kChunkFrames = 4096;
    std::array<qint16, kChunkFrames * 2> m_chunk{};
    qint64 m_chunkFirstFrame = -1;
    qint64 m_chunkFrames = 0;
};

} // namespace kinoru
