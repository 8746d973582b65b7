#include "MidiPcmStream.h"

#include "FluidSynthApi.h"
#include "MidiFileReader.h"
#include "SoundFontChoice.h"
#include "common/KinoruError.h"

#include <QFile>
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

// Controllers, programs, pitch bends and system exclusive messages shape how
// later notes sound; notes themselves are not replayed when the stream seeks.
bool setsChannelState(const MidiEvent& e)
{
    const quint8 kind = e.status & 0xF0;
    return kind == 0xB0 || kind == 0xC0 || kind == 0xD0 || kind == 0xE0 || e.status == 0xF0;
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

MidiPcmStream::MidiPcmStream(MidiSong song) : m_song(std::move(song))
{
    const QString soundFont = chooseSystemSoundFont();
    const FluidSynthApi& api = fluidSynthApi();
    m_frames = m_song.lastEventFrame + kTailFrames;
    m_header = wavHeader(m_frames);
    m_settings = api.new_settings();
    if (m_settings) {
        api.settings_setnum(m_settings, "synth.sample-rate", MidiSong::kSampleRate);
        // One thread at a time calls this synthesizer: its own locking is not needed.
        api.settings_setint(m_settings, "synth.threadsafe-api", 0);
        api.settings_setint(m_settings, "synth.dynamic-sample-loading", 1);
        m_synth = api.new_synth(m_settings);
    }
    if (!m_synth) {
        if (m_settings)
            api.delete_settings(m_settings);
        throw KinoruError(QStringLiteral("MIDI の音源 (libfluidsynth) を用意できませんでした。"));
    }
    if (api.synth_sfload(m_synth, QFile::encodeName(soundFont).constData(), 1) == FLUID_FAILED) {
        api.delete_synth(m_synth);
        api.delete_settings(m_settings);
        throw KinoruError(QStringLiteral("音色データ %1 を読み込めませんでした。").arg(soundFont));
    }
}

MidiPcmStream::~MidiPcmStream()
{
    const FluidSynthApi& api = fluidSynthApi();
    api.delete_synth(m_synth);
    api.delete_settings(m_settings);
}

bool MidiPcmStream::seek(qint64 offset)
{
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
        if (frame < m_chunkFirstFrame || frame >= m_chunkFirstFrame + m_chunkFrames) {
            moveSynthesizerTo(frame);
            m_chunkFirstFrame = frame;
            m_chunkFrames = std::min(kChunkFrames, m_frames - frame);
            renderInto(m_chunk.data(), m_chunkFrames);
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
    if (frame == m_nextFrame)
        return;
    // Anywhere else, start again from a reset synthesizer with the channel
    // settings in force at that time, instead of rendering the skipped sound.
    const FluidSynthApi& api = fluidSynthApi();
    api.synth_system_reset(m_synth);
    m_nextEvent = 0;
    for (; m_nextEvent < m_song.events.size() && m_song.events[m_nextEvent].frame < frame; ++m_nextEvent) {
        if (setsChannelState(m_song.events[m_nextEvent]))
            send(m_song.events[m_nextEvent]);
    }
    m_nextFrame = frame;
}

void MidiPcmStream::renderInto(qint16* samples, qint64 frames)
{
    const FluidSynthApi& api = fluidSynthApi();
    while (frames > 0) {
        while (m_nextEvent < m_song.events.size() && m_song.events[m_nextEvent].frame <= m_nextFrame)
            send(m_song.events[m_nextEvent++]);
        qint64 span = frames;
        if (m_nextEvent < m_song.events.size())
            span = std::min(span, m_song.events[m_nextEvent].frame - m_nextFrame);
        if (api.synth_write_s16(m_synth, int(span), samples, 0, 2, samples, 1, 2) != FLUID_OK) {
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
    const FluidSynthApi& api = fluidSynthApi();
    const int channel = e.status & 0x0F;
    switch (e.status & 0xF0) {
    case 0x80:
        api.synth_noteoff(m_synth, channel, e.data1);
        break;
    case 0x90:
        if (e.data2 == 0)
            api.synth_noteoff(m_synth, channel, e.data1);
        else
            api.synth_noteon(m_synth, channel, e.data1, e.data2);
        break;
    case 0xA0:
        api.synth_key_pressure(m_synth, channel, e.data1, e.data2);
        break;
    case 0xB0:
        api.synth_cc(m_synth, channel, e.data1, e.data2);
        break;
    case 0xC0:
        api.synth_program_change(m_synth, channel, e.data1);
        break;
    case 0xD0:
        api.synth_channel_pressure(m_synth, channel, e.data1);
        break;
    case 0xE0:
        api.synth_pitch_bend(m_synth, channel, e.data1 | (e.data2 << 7));
        break;
    case 0xF0: {
        const QByteArray& body = m_song.sysexMessages[e.sysexIndex];
        api.synth_sysex(m_synth, body.constData(), int(body.size()), nullptr, nullptr, nullptr, 0);
        break;
    }
    default:
        break;
    }
}

} // namespace kinoru
