// What a seek replays and what a crowded frame sends: the events that leave
// the synthesizer as all of them would, whatever their number.
#include "fixtures/QtGTestPrinters.h"
#include "media/MidiEventCoalescer.h"
#include "media/MidiPcmStream.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace kinoru {
namespace {

// A song from written events: "cc 0 7 100" (channel, controller, value),
// "program 0 5", "bend 0 9000", "pressure 0 30", "on 0 60 100", "off 0 60",
// "sysex 7E7F0901" (body in hex); all at frame 0 unless "@frame" ends the line.
MidiSong songOf(const QStringList& lines)
{
    // Events are stored in the order of the lines and never sorted, so the order written in a case
    // is the order the coalescer sees.
    MidiSong song;
    for (const QString& line : lines) {
        QStringList w = line.split(u' ');
        qint64 frame = 0;
        // Taking the frame off the list leaves the other words at their usual places, so the
        // branches below need not know whether it was given.
        if (w.last().startsWith(u'@'))
            frame = w.takeLast().mid(1).toLongLong();
        MidiEvent e;
        e.frame = frame;
        // Gives one word as a byte, which is too small for a bend. That value is split into two
        // 7-bit halves instead: 9000 becomes 40 in data1 and 70 in data2, since 70 x 128 + 40 =
        // 9000.
        const auto n = [&](int i) { return quint8(w[i].toInt()); };
        if (w[0] == u"cc")
            e.status = 0xB0 | n(1), e.data1 = n(2), e.data2 = n(3);
        else if (w[0] == u"program")
            e.status = 0xC0 | n(1), e.data1 = n(2);
        else if (w[0] == u"bend")
            e.status = 0xE0 | n(1), e.data1 = quint8(w[2].toInt() & 0x7F), e.data2 = quint8(w[2].toInt() >> 7);
        else if (w[0] == u"pressure")
            e.status = 0xD0 | n(1), e.data1 = n(2);
        else if (w[0] == u"on")
            e.status = 0x90 | n(1), e.data1 = n(2), e.data2 = n(3);
        else if (w[0] == u"off")
            e.status = 0x80 | n(1), e.data1 = n(2);
        else if (w[0] == u"sysex") {
            e.status = 0xF0;
            // The event holds only an index into the song's messages. It must be read before the
            // push, while the size is still the position the new message will take.
            e.sysexIndex = quint32(song.sysexMessages.size());
            song.sysexMessages.push_back(QByteArray::fromHex(w[1].toLatin1()));
        }
        song.events.push_back(e);
        song.lastEventFrame = std::max(song.lastEventFrame, frame);
    }
    return song;
}

// The events written back in the same words (frames left out).
QStringList wordsOf(const MidiSong& song, const std::vector<MidiEvent>& events)
{
    QStringList out;
    for (const MidiEvent& e : events) {
        // The low four bits are the channel and the high four the kind of event, so 0xB3 reads as
        // "cc 3". For a sysex the low bits are not used.
        const int ch = e.status & 0x0F;
        switch (e.status & 0xF0) {
        case 0xB0: out << QStringLiteral("cc %1 %2 %3").arg(ch).arg(e.data1).arg(e.data2); break;
        case 0xC0: out << QStringLiteral("program %1 %2").arg(ch).arg(e.data1); break;
        case 0xE0: out << QStringLiteral("bend %1 %2").arg(ch).arg(e.data1 | (e.data2 << 7)); break;
        case 0xD0: out << QStringLiteral("pressure %1 %2").arg(ch).arg(e.data1); break;
        case 0x90: out << QStringLiteral("on %1 %2 %3").arg(ch).arg(e.data1).arg(e.data2); break;
        case 0x80: out << QStringLiteral("off %1 %2").arg(ch).arg(e.data1); break;
        // The bytes are looked up in the song, so it has to be the one the events were taken from.
        // Upper case matches the way the cases are written.
        case 0xF0: out << QStringLiteral("sysex ") + QString::fromLatin1(song.sysexMessages[e.sysexIndex].toHex().toUpper()); break;
        default: out << QStringLiteral("?"); break;
        }
    }
    return out;
}

// Each case runs a whole song through coalesceMidiEvents() and compares what is left as words. The
// order counts as much as the content: a value that was given again moves to the place of its last
// appearance, as "cc 0 7 30" does behind "cc 1 7 20".
TEST(MidiEventCoalescer, KeepsTheLastOfEachStateInOrder)
{
    // In the RPN case the data 2 and 12 both belong to selection 0/0, so only 12 stays, while 64
    // belongs to 0/1 and stays too. Each value brings its own selection along, or it would land on
    // whichever parameter was selected last. The closing 127/127 must stay last.
    const struct {
        const char* what;
        QStringList song;
        // LeftOut is for a seek, where past notes must not sound again; Kept is for events of one
        // frame, where the notes are still to be played.
        MidiNotes notes;
        // This can hold more than the song did: a program change is preceded by both bank
        // controllers, with 0 for one never given, so "program 0 3" alone becomes three events.
        QStringList kept;
    } cases[] = {
        {"last value of each controller, per channel",
         {"cc 0 7 10", "cc 1 7 20", "cc 0 7 30", "cc 0 10 64", "bend 0 100", "bend 0 9000", "pressure 2 5"},
         MidiNotes::LeftOut,
         {"cc 1 7 20", "cc 0 7 30", "cc 0 10 64", "bend 0 9000", "pressure 2 5"}},
        {"a program with the bank selected when it was given, not the later one",
         {"cc 0 0 8", "program 0 5", "cc 0 0 1"},
         MidiNotes::LeftOut,
         {"cc 0 0 8", "cc 0 32 0", "program 0 5", "cc 0 0 1"}},
        {"each RPN's data after its own selection; the selection left as it was",
         {"cc 0 101 0", "cc 0 100 0", "cc 0 6 2", "cc 0 100 1", "cc 0 6 64", "cc 0 100 0", "cc 0 6 12",
          "cc 0 101 127", "cc 0 100 127"},
         MidiNotes::LeftOut,
         {"cc 0 101 0", "cc 0 100 1", "cc 0 6 64", "cc 0 101 0", "cc 0 100 0", "cc 0 6 12", "cc 0 101 127",
          "cc 0 100 127"}},
        {"an NRPN's data is not an RPN's",
         {"cc 3 99 1", "cc 3 98 8", "cc 3 6 70", "cc 3 101 0", "cc 3 100 0", "cc 3 6 3"},
         MidiNotes::LeftOut,
         {"cc 3 99 1", "cc 3 98 8", "cc 3 99 1", "cc 3 98 8", "cc 3 6 70", "cc 3 101 0", "cc 3 100 0",
          "cc 3 101 0", "cc 3 100 0", "cc 3 6 3"}},
        {"a reset of the controllers stays after what it resets",
         {"cc 0 7 50", "cc 0 121 0", "cc 0 11 90"},
         MidiNotes::LeftOut,
         {"cc 0 7 50", "cc 0 121 0", "cc 0 11 90"}},
        {"the last reset-type sysex and the messages after it, each once",
         {"sysex 7E7F0901", "sysex 41104212400004007F", "cc 0 7 9", "sysex 43104C00007E00",
          "sysex 7F7F04017F7F", "sysex 7F7F040100", "sysex 7F7F04017F7F"},
         MidiNotes::LeftOut,
         {"cc 0 7 9", "sysex 43104C00007E00", "sysex 7F7F040100", "sysex 7F7F04017F7F"}},
        {"GS Reset and GM2 System On are resets too; a near miss is not",
         {"sysex 7F7F040100", "sysex 41104212400041", "sysex 4110421240007F0041", "sysex 41104212407F0041"},
         MidiNotes::LeftOut,
         {"sysex 4110421240007F0041", "sysex 41104212407F0041"}},
        {"GM2 System On",
         {"sysex 7F7F040100", "sysex 7E100903"},
         MidiNotes::LeftOut,
         {"sysex 7E100903"}},
        {"notes left out of a seek's state",
         {"on 0 60 100", "program 0 3", "off 0 60"},
         MidiNotes::LeftOut,
         {"cc 0 0 0", "cc 0 32 0", "program 0 3"}},
        {"notes of one frame: the last event of each key",
         {"on 0 60 100", "on 0 60 90", "on 0 62 80", "off 0 62", "on 1 60 70"},
         MidiNotes::Kept,
         {"on 0 60 90", "off 0 62", "on 1 60 70"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MidiSong song = songOf(c.song);
        // The range covers the song from its first event to one past its last.
        EXPECT_EQ(wordsOf(song, coalesceMidiEvents(song, 0, song.events.size(), c.notes)), c.kept);
    }
}

// Counts what the stream asks of the synthesizer, and renders silence.
class CountingSynthesizer : public MidiSynthesizer {
public:
    // The counter belongs to the test and must outlive the synthesizer. Calls that change the
    // synthesizer's state raise it, reset() included; render() does not, so the total is free of
    // how the audio is cut into blocks.
    explicit CountingSynthesizer(qint64* calls) : m_calls(calls) {}
    void noteOn(int, int, int) override { ++*m_calls; }
    void noteOff(int, int) override { ++*m_calls; }
    void keyPressure(int, int, int) override { ++*m_calls; }
    void controlChange(int, int, int) override { ++*m_calls; }
    void programChange(int, int) override { ++*m_calls; }
    void channelPressure(int, int) override { ++*m_calls; }
    void pitchBend(int, int) override { ++*m_calls; }
    void systemExclusive(const QByteArray&) override { ++*m_calls; }
    void reset() override { ++*m_calls; }
    bool render(qint16* samples, int frames) override
    {
        // Two samples for each frame, left and right, so the buffer is twice as long as the number
        // of frames.
        std::fill(samples, samples + 2 * frames, qint16(0));
        return true;
    }

private:
    qint64* m_calls;
};

// Half a million "GM System On" and note-ons at time 0, then a note at one
// second: starting and seeking send a few hundred events, not a million.
TEST(MidiEventCoalescer, CrowdedSongStartsAndSeeksWithAFewEvents)
{
    MidiSong song;
    song.sysexMessages.push_back(QByteArray::fromHex("7E7F0901"));
    // All of these point to the one stored message, so the song is crowded with events and not
    // with data.
    for (int i = 0; i < 500000; ++i)
        song.events.push_back(MidiEvent{0, 0xF0, 0, 0, 0});
    // 16 divides 128, so a key always meets the same channel: key 20 is only ever played on
    // channel 4. The half million notes thus come down to 128 different ones.
    for (int i = 0; i < 500000; ++i)
        song.events.push_back(MidiEvent{0, quint8(0x90 | (i % 16)), quint8(i % 128), 100, 0});
    song.events.push_back(MidiEvent{MidiSong::kSampleRate, 0x90, 60, 100, 0});
    song.lastEventFrame = MidiSong::kSampleRate;

    qint64 calls = 0;
    // The stream takes over the song and the synthesizer. The counter is declared before it and so
    // is destroyed after it.
    MidiPcmStream stream(std::move(song), std::make_unique<CountingSynthesizer>(&calls));
    QByteArray buffer(65536, '\0');
    ASSERT_EQ(stream.read(buffer.data(), buffer.size()), buffer.size());
    // One sysex and at most one event for each of the 128 keys on 16 channels, 2049 in all.
    // Sending the events one by one would take a million calls.
    EXPECT_LE(calls, 1 + 16 * 128) << "the first read";
    calls = 0;
    // The position is in bytes: the header, then half a second of whole frames. Halving before
    // multiplying keeps it on the start of a frame. It lies after the crowd at time 0 and before
    // the last note, so the crowd counts only as past state.
    ASSERT_TRUE(stream.seek(MidiPcmStream::kHeaderBytes + MidiSong::kSampleRate / 2 * MidiPcmStream::kFrameBytes));
    ASSERT_EQ(stream.read(buffer.data(), buffer.size()), buffer.size());
    EXPECT_LE(calls, 3) << "a seek: the reset, the last GM System On, and the note at one second";
}

} // namespace
} // namespace kinoru
