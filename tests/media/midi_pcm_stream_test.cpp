// A MIDI song read as a WAV stream synthesized while it is read, and the choice
// of the soundfont it is played with.
#include "common/KinoruError.h"
#include "fixtures/MidiFixture.h"
#include "media/MidiPcmStream.h"
#include "media/SoundFontChoice.h"

#include <QDir>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace kinoru {
namespace {

using namespace test;

constexpr qint64 kRate = MidiSong::kSampleRate;

class MidiPcmStreamTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(writeBytes(m_song, melodySmf(3))); }

    // Reads `bytes` from the stream's position in pieces of the given sizes, in turn.
    static QByteArray readInPieces(MidiPcmStream& s, qint64 bytes, const std::vector<qint64>& pieces)
    {
        QByteArray out;
        for (size_t i = 0; out.size() < bytes; ++i) {
            QByteArray piece(std::min(pieces[i % pieces.size()], bytes - out.size()), '\0');
            const qint64 got = s.read(piece.data(), piece.size());
            if (got <= 0)
                break;
            out += piece.left(got);
        }
        return out;
    }

    // Root mean square of the 16-bit samples in [from, to) seconds of the PCM data.
    static double loudness(const QByteArray& pcm, double from, double to)
    {
        const auto* samples = reinterpret_cast<const qint16*>(pcm.constData());
        const qint64 first = qint64(from * kRate) * 2, last = std::min<qint64>(qint64(to * kRate) * 2, pcm.size() / 2);
        double sum = 0;
        for (qint64 i = first; i < last; ++i)
            sum += double(samples[i]) * samples[i];
        return last > first ? std::sqrt(sum / double(last - first)) : 0;
    }

    QTemporaryDir m_dir;
    QString m_song = m_dir.filePath(QStringLiteral("melody.mid"));
};

TEST_F(MidiPcmStreamTest, WavHeaderCarriesTheSongsLengthAndTheNotesSound)
{
    MidiPcmStream stream(m_song);
    const qint64 frames = 3 * kRate + MidiPcmStream::kTailFrames;
    EXPECT_EQ(stream.size(), 44 + frames * 4);
    const QByteArray all = readInPieces(stream, stream.size() + 100, {1 << 20});
    ASSERT_EQ(all.size(), stream.size());
    EXPECT_EQ(all.left(4), "RIFF");
    EXPECT_EQ(all.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(all.mid(36, 4), "data");
    qint32 dataBytes = 0, sampleRate = 0;
    std::memcpy(&dataBytes, all.constData() + 40, 4);
    std::memcpy(&sampleRate, all.constData() + 24, 4);
    EXPECT_EQ(dataBytes, frames * 4);
    EXPECT_EQ(sampleRate, kRate);
    const QByteArray pcm = all.mid(44);
    EXPECT_GT(loudness(pcm, 0.0, 0.05), 100.0) << "the first note sounds at once";
    EXPECT_GT(loudness(pcm, 2.5, 3.0), 100.0);
    EXPECT_LT(loudness(pcm, 3.8, 4.0), loudness(pcm, 2.5, 3.0) / 20) << "the tail fades out";
    char more[16];
    EXPECT_EQ(stream.read(more, sizeof more), 0) << "end of the stream";
}

TEST_F(MidiPcmStreamTest, ReadsOfAnySizeAndSeeksInsideWhatWasReadGiveTheSameBytes)
{
    MidiPcmStream whole(m_song);
    const QByteArray expected = readInPieces(whole, whole.size(), {1 << 20});

    MidiPcmStream pieces(m_song);
    // Odd sizes: reads that end inside the header, inside a frame, across chunks.
    QByteArray got = readInPieces(pieces, 100000, {1, 3, 40, 5, 4097, 16383, 65536});
    // Back a little, as a demuxer does after probing: served from what was rendered.
    ASSERT_TRUE(pieces.seek(got.size() - 1001));
    got.chop(1001);
    got += readInPieces(pieces, pieces.size() - got.size(), {777, 12345});
    EXPECT_TRUE(got == expected) << "the bytes differ";
}

TEST_F(MidiPcmStreamTest, SeekAnywhereRendersFromThereWithTheChannelSettings)
{
    // The channel's volume is set to 0 at the start: after a seek past it the
    // notes must stay silent, as when the song is played from the start.
    QByteArray muted = QByteArray("\x00\xB0\x07\x00", 4);
    for (int i = 0; i < 8; ++i)
        muted += vlq(0) + QByteArray("\x90\x40\x64", 3) + vlq(480) + QByteArray("\x80\x40\x00", 3);
    const QString mutedSong = m_dir.filePath(QStringLiteral("muted.mid"));
    ASSERT_TRUE(writeBytes(mutedSong, smfHeader(0, 1, 480) + smfTrack(muted)));
    MidiPcmStream silent(mutedSong);
    ASSERT_TRUE(silent.seek(44 + 2 * kRate * 4));
    EXPECT_LT(loudness(readInPieces(silent, kRate * 4, {8192}), 0.0, 1.0), 5.0);

    MidiPcmStream stream(m_song);
    const qint64 twoSeconds = 44 + 2 * kRate * 4;
    ASSERT_TRUE(stream.seek(twoSeconds));
    const QByteArray after = readInPieces(stream, kRate * 4 / 2, {8192});
    EXPECT_GT(loudness(after, 0.0, 0.3), 100.0) << "the note at two seconds sounds after a seek";
    ASSERT_TRUE(stream.seek(44));
    EXPECT_GT(loudness(readInPieces(stream, kRate, {8192}), 0.0, 0.3), 100.0) << "and again from the start";

    EXPECT_TRUE(stream.seek(stream.size()));
    char byte;
    EXPECT_EQ(stream.read(&byte, 1), 0);
    EXPECT_FALSE(stream.seek(stream.size() + 1));
    EXPECT_FALSE(stream.seek(-1));
}

// A seek replays only the state in force, coalesced: the sound after the seek
// point is the sound of the song played through to there. The state here takes
// every kind of event the replay keeps: resets, bank and program, RPN data
// under its selection, pitch bend, controllers, changed once more later on.
TEST_F(MidiPcmStreamTest, SoundAfterASeekIsTheSoundOfPlayingThrough)
{
    const auto cc = [](int controller, int value) { return vlq(0) + QByteArray("\xB0", 1) + char(controller) + char(value); };
    QByteArray events;
    for (int i = 0; i < 300; ++i)  // a crowded first frame, coalesced
        events += vlq(0) + QByteArray("\xF0\x05\x7E\x7F\x09\x01\xF7", 7);
    events += cc(0, 0) + vlq(0) + QByteArray("\xC0\x49", 2);                     // flute
    events += cc(101, 0) + cc(100, 0) + cc(6, 12) + cc(101, 127) + cc(100, 127);  // bend range 12
    events += vlq(0) + QByteArray("\xE0\x00\x60", 3) + cc(7, 100) + cc(10, 16);
    events += vlq(0) + QByteArray("\x90\x3C\x64", 3) + vlq(480) + QByteArray("\x80\x3C\x00", 3);
    // At one second: another program and volume, and the bend range changed to 7.
    events += vlq(480) + QByteArray("\xC0\x28", 2) + cc(7, 80) + cc(101, 0) + cc(100, 0) + cc(6, 2) + cc(6, 7);
    events += cc(101, 127) + cc(100, 127);
    // Silence until the note at 3.5 s, which lasts a second.
    events += vlq(2400) + QByteArray("\x90\x40\x64", 3) + vlq(960) + QByteArray("\x80\x40\x00", 3);
    const QString song = m_dir.filePath(QStringLiteral("state.mid"));
    ASSERT_TRUE(writeBytes(song, smfHeader(0, 1, 480) + smfTrack(events)));

    MidiPcmStream through(song);
    const QByteArray played = readInPieces(through, through.size(), {65536}).mid(MidiPcmStream::kHeaderBytes);
    MidiPcmStream seeking(song);
    ASSERT_TRUE(seeking.seek(MidiPcmStream::kHeaderBytes + 3 * kRate * MidiPcmStream::kFrameBytes));
    const QByteArray afterSeek = QByteArray(3 * kRate * MidiPcmStream::kFrameBytes, '\0') +
                                 readInPieces(seeking, 2 * kRate * MidiPcmStream::kFrameBytes, {65536});

    // libfluidsynth takes events at the start of its 64-frame blocks, which a
    // seek begins afresh: the same sound may come up to 64 frames earlier or later.
    const double sound = loudness(played, 3.5, 4.5);
    EXPECT_GT(sound, 100.0);
    const auto* a = reinterpret_cast<const qint16*>(played.constData());
    const auto* b = reinterpret_cast<const qint16*>(afterSeek.constData());
    const qsizetype from = qsizetype(3.5 * kRate), to = qsizetype(4.5 * kRate);
    double closest = 1e300;
    for (qsizetype shift = -64; shift <= 64; ++shift) {
        double sum = 0;
        for (qsizetype f = from; f < to; ++f) {
            for (int c = 0; c < 2; ++c) {
                const double d = double(a[f * 2 + c]) - b[(f + shift) * 2 + c];
                sum += d * d;
            }
        }
        closest = std::min(closest, std::sqrt(sum / double(2 * (to - from))));
    }
    EXPECT_LT(closest, sound / 100) << "loudness " << sound << ", difference " << closest;
}

TEST_F(MidiPcmStreamTest, BrokenSongThrowsBeforeAnythingIsSynthesized)
{
    const QString broken = m_dir.filePath(QStringLiteral("broken.rmi"));
    ASSERT_TRUE(writeBytes(broken, QByteArray("RIFF\x04\x00\x00\x00RMID", 12)));
    EXPECT_THROW(MidiPcmStream::checkPlayable(broken), KinoruError);
    EXPECT_THROW(MidiPcmStream stream(broken), KinoruError);
    EXPECT_NO_THROW(MidiPcmStream::checkPlayable(m_song));
}

TEST(SoundFontChoice, DefaultThenSf2ThenSf3AndAMessageNamingThePackage)
{
    QTemporaryDir dir;
    const QByteArray soundFont = QByteArray("RIFF\x04\x00\x00\x00sfbk", 12);
    QDir(dir.path()).mkpath(QStringLiteral("sf2"));
    QDir(dir.path()).mkpath(QStringLiteral("sf3"));
    QDir(dir.path()).mkpath(QStringLiteral("empty"));
    ASSERT_TRUE(writeBytes(dir.filePath("default.sf2"), soundFont));
    ASSERT_TRUE(writeBytes(dir.filePath("sf2/a-not-a-soundfont.sf2"), "RIFF\x04\x00\x00\x00WAVE"));
    ASSERT_TRUE(writeBytes(dir.filePath("sf2/b.sf2"), soundFont));
    ASSERT_TRUE(writeBytes(dir.filePath("sf2/c.sf3"), soundFont));  // wrong suffix for the folder
    ASSERT_TRUE(writeBytes(dir.filePath("sf3/gm.sf3"), soundFont));
    const SoundFontFolder sf2{dir.filePath("sf2"), "sf2"}, sf3{dir.filePath("sf3"), "sf3"}, empty{dir.filePath("empty"), "sf2"};

    EXPECT_EQ(chooseSoundFont(dir.filePath("default.sf2"), {sf2, sf3}), dir.filePath("default.sf2"));
    EXPECT_EQ(chooseSoundFont(dir.filePath("missing.sf2"), {sf2, sf3}), dir.filePath("sf2/b.sf2"));
    EXPECT_EQ(chooseSoundFont(QString(), {empty, sf3}), dir.filePath("sf3/gm.sf3"));
    try {
        chooseSoundFont(dir.filePath("missing.sf2"), {empty});
        ADD_FAILURE() << "a soundfont was chosen";
    } catch (const KinoruError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("fluid-soundfont-gm"))) << e.message().toStdString();
    }
    EXPECT_FALSE(chooseSystemSoundFont().isEmpty()) << "libfluidsynth3 brings a soundfont with it";
}

} // namespace
} // namespace kinoru
