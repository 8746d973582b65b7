/*
 * Maps byte offsets of a virtual WAV file to sound rendered on demand. A read copies from the
 * prepared header or from one chunk of samples; when the wanted frame is outside the chunk, the
 * synthesizer is brought to that frame and a new chunk is rendered, with events sent just before
 * the frame they fall on. m_position is where the reader stands, while m_nextFrame and m_nextEvent
 * are where the synthesizer stands, and a seek moves the first alone. The song's events must be in
 * order of frame.
 */
#include "MidiPcmStream.h"

#include "FluidSynthesizer.h"
#include "MidiEventCoalescer.h"
#include "MidiFileReader.h"
#include "SoundFontChoice.h"

#include <algorithm>
#include <cstring>

namespace kinoru {

namespace {

void putLittleEndian(char* at, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = char((value >> (8 * i)) & 0xFF);
}

std::array<char, MidiPcmStream::kHeaderBytes> wavHeader(qint64 frames)
{
    constexpr int kChannels = 2;
    constexpr int kBitsPerSample = 16;
    const quint32 dataBytes = quint32(frames * MidiPcmStream::kFrameBytes);
    std::array<char, MidiPcmStream::kHeaderBytes> h{};
    std::memcpy(h.data(), "RIFF", 4);
    // The RIFF size counts what follows this field: the other 36 bytes of the header and the data.
    // For 100 frames the data is 400 bytes and this is 436.
    putLittleEndian(h.data() + 4, 36 + dataBytes, 4);
    std::memcpy(h.data() + 8, "WAVEfmt ", 8);
    putLittleEndian(h.data() + 16, 16, 4);
    putLittleEndian(h.data() + 20, 1, 2);  // integer PCM
    putLittleEndian(h.data() + 22, kChannels, 2);
    putLittleEndian(h.data() + 24, MidiSong::kSampleRate, 4);
    putLittleEndian(h.data() + 28, MidiSong::kSampleRate * MidiPcmStream::kFrameBytes, 4);
    putLittleEndian(h.data() + 32, MidiPcmStream::kFrameBytes, 2);
    putLittleEndian(h.data() + 34, kBitsPerSample, 2);
    std::memcpy(h.data() + 36, "data", 4);
    putLittleEndian(h.data() + 40, dataBytes, 4);
    return h;
}

} // namespace

void MidiPcmStream::checkPlayable(const QString& path)
{
    readMidiFile(path);
    chooseSystemSoundFont();
}

MidiPcmStream::MidiPcmStream(const QString& path) : MidiPcmStream(readMidiFile(path))
{
}

MidiPcmStream::MidiPcmStream(MidiSong song)
    : MidiPcmStream(std::move(song), std::make_unique<FluidSynthesizer>())
{
}

MidiPcmStream::MidiPcmStream(MidiSong song, std::unique_ptr<MidiSynthesizer> synthesizer)
    : m_song(std::move(song)), m_synth(std::move(synthesizer))
{
    m_frames = m_song.lastEventFrame + kTailFrames;
    m_header = wavHeader(m_frames);
}

MidiPcmStream::~MidiPcmStream() = default;

bool MidiPcmStream::seek(qint64 offset)
{
    // The end itself is a valid position, where a read gives 0. The synthesizer is left where it
    // is until a read needs a frame outside the chunk.
    if (offset < 0 || offset > size())
        return false;
    m_position = offset;
    return true;
}

qint64 MidiPcmStream::read(char* buffer, qint64 bytes)
{
    if (m_failed)
        return -1;
    qint64 copied = 0;
    while (copied < bytes && m_position < size()) {
        if (m_position < kHeaderBytes) {
            const qint64 n = std::min(bytes - copied, kHeaderBytes - m_position);
            std::memcpy(buffer + copied, m_header.data() + m_position, size_t(n));
            copied += n;
            m_position += n;
            continue;
        }
        const qint64 dataOffset = m_position - kHeaderBytes;
        const qint64 frame = dataOffset / kFrameBytes;
        // The starting values, first frame -1 and length 0, contain no frame, so the first read of
        // sound renders a chunk.
        if (frame < m_chunkFirstFrame || frame >= m_chunkFirstFrame + m_chunkFrames) {
            moveSynthesizerTo(frame);
            m_chunkFirstFrame = frame;
            m_chunkFrames = std::min(kChunkFrames, m_frames - frame);
            renderInto(m_chunk.data(), m_chunkFrames);
            // Bytes already copied are handed over first; the failure then shows as -1 at the next
            // call.
            if (m_failed)
                return copied > 0 ? copied : -1;
        }
        const qint64 chunkOffset = dataOffset - m_chunkFirstFrame * kFrameBytes;
        const qint64 n = std::min(bytes - copied, m_chunkFrames * kFrameBytes - chunkOffset);
        std::memcpy(buffer + copied, reinterpret_cast<const char*>(m_chunk.data()) + chunkOffset, size_t(n));
        copied += n;
        m_position += n;
    }
    return copied;
}

void MidiPcmStream::moveSynthesizerTo(qint64 frame)
{
    // Reading straight on returns here, as a rendered chunk leaves m_nextFrame at its end.
    if (frame == m_nextFrame)
        return;
    // Anywhere else, start again from a reset synthesizer with the settings in
    // force at that time, instead of rendering the skipped sound.
    const auto first = std::lower_bound(m_song.events.begin(), m_song.events.end(), frame,
                                        [](const MidiEvent& e, qint64 f) { return e.frame < f; });
    m_synth->reset();
    // Events on the target frame itself are not replayed here but left for renderInto, which sends
    // them with their notes. Notes begun earlier stay silent.
    m_nextEvent = size_t(first - m_song.events.begin());
    for (const MidiEvent& e : coalesceMidiEvents(m_song, 0, m_nextEvent, MidiNotes::LeftOut))
        send(e);
    m_nextFrame = frame;
}

void MidiPcmStream::sendEventsOfThisFrame()
{
    size_t end = m_nextEvent;
    // Takes every event that is due, so the next one left is later than m_nextFrame and renderInto
    // gets a span of at least one frame.
    while (end < m_song.events.size() && m_song.events[end].frame <= m_nextFrame)
        ++end;
    if (end - m_nextEvent > kCoalesceAbove) {
        for (const MidiEvent& e : coalesceMidiEvents(m_song, m_nextEvent, end, MidiNotes::Kept))
            send(e);
    } else {
        for (size_t i = m_nextEvent; i < end; ++i)
            send(m_song.events[i]);
    }
    m_nextEvent = end;
}

void MidiPcmStream::renderInto(qint16* samples, qint64 frames)
{
    while (frames > 0) {
        sendEventsOfThisFrame();
        qint64 span = frames;
        // Rendering stops short at the next event: 4096 frames from frame 1000 with an event at
        // 1500 become 500 frames, the event, then 3596 more if no other event falls between.
        if (m_nextEvent < m_song.events.size())
            span = std::min(span, m_song.events[m_nextEvent].frame - m_nextFrame);
        if (!m_synth->render(samples, int(span))) {
            m_failed = true;
            return;
        }
        samples += span * 2;
        frames -= span;
        m_nextFrame += span;
    }
}

void MidiPcmStream::send(const MidiEvent& e)
{
    const int channel = e.status & 0x0F;
    switch (e.status & 0xF0) {
    case 0x80:
        m_synth->noteOff(channel, e.data1);
        break;
    case 0x90:
        // In MIDI a note-on with velocity 0 is a release.
        if (e.data2 == 0)
            m_synth->noteOff(channel, e.data1);
        else
            m_synth->noteOn(channel, e.data1, e.data2);
        break;
    case 0xA0:
        m_synth->keyPressure(channel, e.data1, e.data2);
        break;
    case 0xB0:
        m_synth->controlChange(channel, e.data1, e.data2);
        break;
    case 0xC0:
        m_synth->programChange(channel, e.data1);
        break;
    case 0xD0:
        m_synth->channelPressure(channel, e.data1);
        break;
    case 0xE0:
        // The first byte holds the low seven bits: 0 and 64 make 8192, the middle of the 14-bit
        // range.
        m_synth->pitchBend(channel, e.data1 | (e.data2 << 7));
        break;
    case 0xF0:
        m_synth->systemExclusive(m_song.sysexMessages[e.sysexIndex]);
        break;
    default:
        break;
    }
}

} // namespace kinoru
