// A bounded random-mutation fuzz run of the readers of outside files: seed
// files of every kind, mutated byte by byte, must each be read or refused with
// the project's exception; the sanitizer pass runs it too. Fixed seeds keep a
// failure reproducible; each reader stops after its iterations or its time.
#include "common/KinoruError.h"
#include "fixtures/MidiFixture.h"
#include "media/AsfReferenceParser.h"
#include "media/AsxParser.h"
#include "media/MetafileReference.h"
#include "media/RamParser.h"
#include "media/RiffMidi.h"
#include "media/StandardMidiFile.h"

#include <QElapsedTimer>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace kinoru {
namespace {

// Both limits hold for each call of fuzz(), so a test with three calls, like Metafiles, may take
// about 12 seconds.
constexpr int kIterations = 20000;
constexpr qint64 kTimeLimitMs = 4000;

class Mutator {
public:
    explicit Mutator(unsigned seed) : m_random(seed) {}

    // Applies one to four changes, each to the result of the one before, so damage can pile up in
    // one input. The seed is taken by value and stays intact for later rounds.
    QByteArray mutate(QByteArray b, const QByteArray& other)
    {
        const int steps = 1 + int(next(4));
        for (int i = 0; i < steps; ++i) {
            // Drawn anew in each step because the size changes. An empty array gives 0, which is
            // valid for inserting but not for writing a byte, hence the checks in the first two
            // cases.
            const qsizetype at = b.isEmpty() ? 0 : qsizetype(next(quint32(b.size())));
            switch (next(6)) {
            case 0:
                if (!b.isEmpty())
                    b[at] = char(b[at] ^ (1 << next(8)));
                break;
            case 1: {
                static const char kInteresting[] = {0, char(0xFF), 0x7F, char(0x80), '<', '&', '\n', '='};
                if (!b.isEmpty())
                    b[at] = kInteresting[next(sizeof kInteresting)];
                break;
            }
            case 2:
                b.insert(at, QByteArray(1 + qsizetype(next(8)), char(next(256))));
                break;
            case 3:
                // A count that runs past the end only cuts off the tail, so a short input can
                // become empty here.
                b.remove(at, 1 + qsizetype(next(16)));
                break;
            case 4: {  // repeat a stretch, as a file with too many of something
                // mid() stops at the end of the data. Up to 7 copies of up to 64 bytes go in, so
                // one step adds at most 448 bytes.
                const QByteArray stretch = b.mid(at, 1 + qsizetype(next(64)));
                for (quint32 n = next(8); n > 0; --n)
                    b.insert(at, stretch);
                break;
            }
            default: {  // a piece of another seed
                const qsizetype from = other.isEmpty() ? 0 : qsizetype(next(quint32(other.size())));
                b.insert(at, other.mid(from, 1 + qsizetype(next(32))));
                break;
            }
            }
        }
        return b;
    }

    // Gives a number from 0 to bound - 1. The bound must not be 0, as bound - 1 would wrap round
    // to the largest quint32; callers check for empty data first.
    quint32 next(quint32 bound) { return std::uniform_int_distribution<quint32>(0, bound - 1)(m_random); }

private:
    std::mt19937 m_random;
};

// Runs `read` on mutations of the seeds; a failure other than KinoruError fails the test.
void fuzz(const char* what, const std::vector<QByteArray>& seeds, const std::function<void(const QByteArray&)>& read)
{
    // A new generator for each call, so how far one reader got in its time does not change the
    // inputs of the next.
    Mutator mutator(20261220);
    QElapsedTimer clock;
    clock.start();
    int accepted = 0, i = 0;
    // The clock is looked at only between inputs: a read that hangs is not interrupted.
    for (; i < kIterations && clock.elapsed() < kTimeLimitMs; ++i) {
        // Seeds take turns, each with the following one as donor: with three seeds, round 2
        // changes seed 2 and borrows from seed 0.
        const QByteArray input = mutator.mutate(seeds[i % seeds.size()], seeds[(i + 1) % seeds.size()]);
        try {
            read(input);
            ++accepted;
        } catch (const KinoruError&) {
        } catch (const std::exception& e) {
            // The input is printed in Base64 so that it can be replayed alone. FAIL() also returns
            // from fuzz(), ending this reader's run.
            FAIL() << what << ": iteration " << i << " threw " << e.what() << " on " << input.toBase64().toStdString();
        }
    }
    // Both sides were reached, or the mutations never hit the interesting paths.
    EXPECT_GT(accepted, 0) << what;
    // If no input had been refused, accepted would equal i.
    EXPECT_LT(accepted, i) << what;
}

TEST(ReaderFuzz, Metafiles)
{
    const std::vector<QByteArray> asx = {
        R"(<?xml version="1.0"?><ASX VERSION="3.0"><TITLE>t</TITLE><ENTRY><REF HREF="a.mp3"/><REF HREF="http://h/b?x=1&y=2"/></ENTRY>)"
        R"(<REPEAT COUNT="3"><ENTRY><REF HREF="file:///c%20d.mp3"/></ENTRY><ENTRYREF HREF="e.asx"/></REPEAT></ASX>)",
        "<asx><entry><ref href=\"&#x41;&amp;&lt;\"/></entry><!-- c --><entryref href='x.wax'/></asx>",
        "\xFF\xFE<\0a\0s\0x\0>\0<\0/\0a\0s\0x\0>\0",
    };
    fuzz("ASX", asx, [](const QByteArray& b) {
        for (const AsxItem& item : parseAsx(b)) {
            for (const QString& href : item.hrefs) {
                // A refused reference is caught here, so the remaining ones are still tried and
                // the input counts as read.
                try {
                    resolveMetafileReference(href, QStringLiteral("/music/"));
                } catch (const KinoruError&) {
                }
            }
        }
    });
    fuzz("RAM", {"# c\nrtsp://h/a.rm\nlocal.rm\n\n--stop--\nx\n", "\xEF\xBB\xBF" "a\r\nb\r\n"},
         [](const QByteArray& b) { parseRam(b); });
    fuzz("ASF reference", {"[Reference]\r\nRef1=http://a/b\r\nRef2=mms://c/d\r\n", "[reference]\nref10=x\nref2=y\n"},
         [](const QByteArray& b) { parseAsfReference(b); });
}

TEST(ReaderFuzz, MidiFiles)
{
    using namespace test;
    // At 96 ticks a quarter the second tempo event comes one quarter in and sets 0 microseconds a
    // quarter, an edge value for turning ticks into time.
    const QByteArray multi = smfHeader(1, 2, 96) + smfTrack(tempoEvent(0, 400000) + tempoEvent(96, 0)) +
                             smfTrack(vlq(0) + QByteArray("\xC0\x05\x90\x40\x40", 5) + vlq(48) + QByteArray("\x40\x00", 2) +
                                      vlq(0) + QByteArray("\xF0\x02\x7E\xF7\x00\xF7\x01\x00\x00\xE0\x00\x40", 12));
    const std::vector<QByteArray> seeds = {melodySmf(2), rmidWrap(melodySmf(1)), multi,
                                           smfHeader(0, 1, 0xE728) + smfTrack(QByteArray("\x00\xB0\x07\x64", 4))};
    fuzz("SMF and RMID", seeds, [](const QByteArray& b) {
        const MidiSong song = parseStandardMidiFile(isRiffMidi(b) ? standardMidiFromRiff(b) : b);
        // What the reader accepts must also be consistent: times within the song and the cap,
        // sysex indexes within the list, data bytes below 0x80. A failed ASSERT leaves only this
        // lambda, so fuzz() goes on, but the test still fails.
        for (const MidiEvent& e : song.events) {
            ASSERT_LE(e.frame, song.lastEventFrame);
            ASSERT_LE(e.frame, kMaxSongFrames);
            if (e.status == 0xF0)
                ASSERT_LT(e.sysexIndex, song.sysexMessages.size());
            else
                ASSERT_TRUE(e.status >= 0x80 && e.status < 0xF0 && e.data1 < 0x80 && e.data2 < 0x80);
        }
    });
}

} // namespace
} // namespace kinoru
