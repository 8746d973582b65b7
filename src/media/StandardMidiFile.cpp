#include "StandardMidiFile.h"

#include "common/KinoruError.h"

#include <algorithm>
#include <limits>

namespace kinoru {

namespace {

[[noreturn]] void fail(const QString& reason)
{
    throw KinoruError(reason);
}

[[noreturn]] void cutShort()
{
    fail(QStringLiteral("MIDI データが途中で切れています。"));
}

quint32 bigEndian(const QByteArray& b, qsizetype at, int bytes)
{
    quint32 value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | quint8(b[at + i]);
    return value;
}

// Markers among the events while the tracks are merged; neither is played.
constexpr quint8 kTempoChange = 0xFF;  // microseconds per quarter note in sysexIndex
constexpr quint8 kTrackEnd = 0x00;

// An event at its tick, before the tempo map turns ticks into frames.
struct TimedEvent {
    qint64 tick;
    MidiEvent event;
};

class TrackReader {
public:
    TrackReader(const QByteArray& bytes, qsizetype begin, qsizetype end, std::vector<QByteArray>& sysex)
        : m_b(bytes), m_at(begin), m_end(end), m_sysex(sysex) {}

    void readInto(std::vector<TimedEvent>& out)
    {
        qint64 tick = 0;
        quint8 running = 0;
        // The end of the track counts for the song's length: its last delta
        // time is often a rest that belongs to the music.
        while (m_at < m_end) {
            tick += variableLength();
            TimedEvent timed{tick, {}};
            quint8 status = byte();
            if (status < 0x80) {
                if (running == 0)
                    fail(QStringLiteral("MIDI データが壊れています (ステータスのないイベント)。"));
                --m_at;  // running status: this byte is the first data byte
                status = running;
            }
            if (status < 0xF0) {
                running = status;
                timed.event.status = status;
                timed.event.data1 = byte() & 0x7F;
                const quint8 kind = status & 0xF0;
                if (kind != 0xC0 && kind != 0xD0)
                    timed.event.data2 = byte() & 0x7F;
                out.push_back(timed);
            } else if (status == 0xF0 || status == 0xF7) {
                const qsizetype length = dataLength();
                // An F7 chunk continues or escapes a message; only whole F0 messages are sent.
                if (status == 0xF0) {
                    qsizetype body = length;
                    if (body > 0 && quint8(m_b[m_at + body - 1]) == 0xF7)
                        --body;
                    timed.event.status = 0xF0;
                    // A message repeated shares the body of the one before.
                    const QByteArrayView bytes(m_b.constData() + m_at, body);
                    if (m_sysex.empty() || m_sysex.back() != bytes)
                        m_sysex.emplace_back(bytes.toByteArray());
                    timed.event.sysexIndex = quint32(m_sysex.size() - 1);
                    out.push_back(timed);
                }
                m_at += length;
            } else if (status == 0xFF) {
                const quint8 type = byte();
                const qsizetype length = dataLength();
                if (type == 0x2F) {
                    out.push_back({tick, {0, kTrackEnd}});
                    return;  // anything after the end of the track is not played
                }
                if (type == 0x51 && length >= 3) {
                    timed.event.status = kTempoChange;
                    timed.event.sysexIndex = bigEndian(m_b, m_at, 3);
                    out.push_back(timed);
                }
                m_at += length;
            } else {
                fail(QStringLiteral("MIDI データが壊れています (ファイルに置けないステータス %1)。")
                         .arg(status, 2, 16, QLatin1Char('0')));
            }
        }
        out.push_back({tick, {0, kTrackEnd}});
    }

private:
    quint8 byte()
    {
        if (m_at >= m_end)
            cutShort();
        return quint8(m_b[m_at++]);
    }

    // A variable-length quantity: at most four bytes of seven bits each.
    qint64 variableLength()
    {
        qint64 value = 0;
        for (int i = 0; i < 4; ++i) {
            const quint8 b = byte();
            value = (value << 7) | (b & 0x7F);
            if (!(b & 0x80))
                return value;
        }
        fail(QStringLiteral("MIDI データが壊れています (長さの表記が正しくありません)。"));
    }

    // The length of a message's data, which must lie inside the track.
    qsizetype dataLength()
    {
        const qint64 length = variableLength();
        if (length > m_end - m_at)
            cutShort();
        return qsizetype(length);
    }

    const QByteArray& m_b;
    qsizetype m_at;
    qsizetype m_end;
    std::vector<QByteArray>& m_sysex;
};

// The seconds of one tick: metrical divisions follow the tempo; an SMPTE one
// (negative frames per second in the high byte, ticks per frame in the low) does not.
class TickClock {
public:
    explicit TickClock(quint16 division)
    {
        if (division & 0x8000) {
            const int framesPerSecond = -qint8(division >> 8);
            const int ticksPerFrame = division & 0xFF;
            if (ticksPerFrame == 0 || !(framesPerSecond == 24 || framesPerSecond == 25 || framesPerSecond == 29 || framesPerSecond == 30))
                fail(QStringLiteral("MIDI ファイルの時間単位が正しくありません。"));
            const double fps = framesPerSecond == 29 ? 30000.0 / 1001.0 : framesPerSecond;
            m_fixedSecondsPerTick = 1.0 / (fps * ticksPerFrame);
        } else {
            if (division == 0)
                fail(QStringLiteral("MIDI ファイルの時間単位が 0 です。"));
            m_ticksPerQuarter = division;
        }
    }

    double secondsAt(qint64 tick) const
    {
        return m_baseSeconds + double(tick - m_baseTick) * secondsPerTick();
    }

    void setTempo(qint64 tick, quint32 microsecondsPerQuarter)
    {
        m_baseSeconds = secondsAt(tick);
        m_baseTick = tick;
        m_microsecondsPerQuarter = std::max<quint32>(microsecondsPerQuarter, 1);
    }

private:
    double secondsPerTick() const
    {
        if (m_fixedSecondsPerTick > 0)
            return m_fixedSecondsPerTick;
        return m_microsecondsPerQuarter / 1e6 / m_ticksPerQuarter;
    }

    double m_fixedSecondsPerTick = 0;
    int m_ticksPerQuarter = 0;
    quint32 m_microsecondsPerQuarter = 500000;  // 120 beats a minute until a tempo is set
    qint64 m_baseTick = 0;
    double m_baseSeconds = 0;
};

} // namespace

MidiSong parseStandardMidiFile(const QByteArray& bytes)
{
    if (bytes.size() < 14 || !bytes.startsWith("MThd"))
        fail(QStringLiteral("MIDI ファイル (MThd) ではありません。"));
    const quint32 headerLength = bigEndian(bytes, 4, 4);
    if (headerLength < 6 || headerLength > quint32(bytes.size() - 8))
        fail(QStringLiteral("MIDI ファイルのヘッダーが正しくありません。"));
    const quint16 format = quint16(bigEndian(bytes, 8, 2));
    const quint16 declaredTracks = quint16(bigEndian(bytes, 10, 2));
    const quint16 division = quint16(bigEndian(bytes, 12, 2));
    if (format > 2)
        fail(QStringLiteral("MIDI ファイルの形式 %1 には対応していません。").arg(format));
    if (declaredTracks == 0)
        fail(QStringLiteral("MIDI ファイルにトラックがありません。"));
    TickClock clock(division);

    MidiSong song;
    std::vector<TimedEvent> timed;
    int tracks = 0;
    qsizetype at = 8 + qsizetype(headerLength);
    while (tracks < declaredTracks && at + 8 <= bytes.size()) {
        const quint32 length = bigEndian(bytes, at + 4, 4);
        const qsizetype begin = at + 8;
        if (length > quint64(bytes.size() - begin))
            cutShort();
        if (bytes.mid(at, 4) == "MTrk") {
            TrackReader(bytes, begin, begin + qsizetype(length), song.sysexMessages).readInto(timed);
            ++tracks;
        }
        at = begin + qsizetype(length);  // other chunk types are skipped
    }
    if (tracks < declaredTracks)
        fail(QStringLiteral("MIDI ファイルが途中で切れています (%1 トラックのうち %2 トラックしかありません)。")
                 .arg(declaredTracks)
                 .arg(tracks));

    // One track, or tracks one after another in time, are in order already.
    const auto byTick = [](const TimedEvent& a, const TimedEvent& b) { return a.tick < b.tick; };
    if (!std::is_sorted(timed.begin(), timed.end(), byTick))
        std::stable_sort(timed.begin(), timed.end(), byTick);
    const double maxSeconds = double(kMaxSongFrames) / MidiSong::kSampleRate;
    song.events.reserve(timed.size());
    for (const TimedEvent& t : timed) {
        const double seconds = clock.secondsAt(t.tick);
        if (seconds > maxSeconds)
            fail(QStringLiteral("MIDI ファイルの曲が長すぎます (%1 時間を超えています)。").arg(int(maxSeconds / 3600)));
        const qint64 frame = qint64(seconds * MidiSong::kSampleRate + 0.5);
        song.lastEventFrame = std::max(song.lastEventFrame, frame);
        if (t.event.status == kTempoChange)
            clock.setTempo(t.tick, t.event.sysexIndex);
        if (t.event.status == kTempoChange || t.event.status == kTrackEnd)
            continue;
        MidiEvent e = t.event;
        e.frame = frame;
        song.events.push_back(e);
    }
    return song;
}

} // namespace kinoru
