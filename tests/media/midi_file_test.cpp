// Standard MIDI Files and their RIFF RMID wrap, written byte by byte: the
// song's events and length, and the broken files, each refused with a message.
#include "common/KinoruError.h"
#include "fixtures/MidiFixture.h"
#include "media/MidiFileReader.h"
#include "media/RiffMidi.h"
#include "media/StandardMidiFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kinoru {
namespace {

using namespace test;

constexpr qint64 kRate = MidiSong::kSampleRate;

// The delta counts ticks since the event before it in the track, not since the start. The length 1
// makes QByteArray take the status byte alone, and each added char appends one raw byte.
QByteArray noteOn(quint32 delta, int key) { return vlq(delta) + QByteArray("\x90", 1) + char(key) + char(100); }
QByteArray noteOff(quint32 delta, int key) { return vlq(delta) + QByteArray("\x80", 1) + char(key) + char(0); }

TEST(StandardMidiFile, EventTimesFollowTheTempoOfAnyTrack)
{
    // Track 1 holds the tempo map: 120 bpm, then 60 bpm after one quarter.
    const QByteArray tempo = smfTrack(tempoEvent(0, 500000) + tempoEvent(480, 1000000));
    // Track 2: notes at 0, 1 quarter (0.5 s) and 2 quarters (0.5 s + 1 s), with
    // running status (the second and third note-on carry no status byte).
    const QByteArray notes = smfTrack(noteOn(0, 60) + vlq(480) + QByteArray("\x40\x64", 2) + vlq(480) +
                                      QByteArray("\x43\x64", 2) + noteOff(480, 60) +
                                      vlq(0) + QByteArray("\xF0\x03\x7E\x7F\xF7", 5));
    // Format 1 with two tracks and 480 ticks a quarter. Only the three note-ons, the note-off and
    // the sysex count as events; the two tempo changes shape the times but add nothing to the
    // list.
    const MidiSong song = parseStandardMidiFile(smfHeader(1, 2, 480) + tempo + notes);
    ASSERT_EQ(song.events.size(), 5u);
    // The first 480 ticks last 0.5 s and each later 480 last 1 s, since the tempo changes at tick
    // 480. So ticks 0, 480, 960 and 1440 fall at 0, 0.5, 1.5 and 2.5 s, and the sysex with delta 0
    // shares the last time.
    const qint64 frames[] = {0, kRate / 2, kRate * 3 / 2, kRate * 5 / 2, kRate * 5 / 2};
    const int keys[] = {60, 64, 67, 60};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(song.events[i].frame, frames[i]);
        EXPECT_EQ(song.events[i].data1, keys[i]);
    }
    EXPECT_EQ(song.events[4].status, 0xF0);
    // The length byte 3 in the file counts 7E, 7F and the closing F7. The event itself holds only
    // an index into sysexMessages.
    EXPECT_EQ(song.sysexMessages[song.events[4].sysexIndex], QByteArray("\x7E\x7F", 2));  // F7 stripped
    EXPECT_EQ(song.lastEventFrame, kRate * 5 / 2);
}

TEST(StandardMidiFile, LengthCountsTheRestBeforeEndOfTrackAndSmpteTime)
{
    // A rest of two seconds (1920 ticks at 120 bpm, 480 a quarter) before the end.
    const QByteArray rest = smfTrack(noteOn(0, 60) + noteOff(480, 60) + vlq(1920) + QByteArray("\xFF\x01\x00", 3));
    // The empty text event at tick 2400 makes no sound, so the length must come from the track's
    // time and not from its last note: 480 + 1920 = 2400 ticks, at 960 a second, is 2.5 s.
    EXPECT_EQ(parseStandardMidiFile(smfHeader(0, 1, 480) + rest).lastEventFrame, kRate * 5 / 2);

    // 25 frames a second, 40 ticks a frame: 1000 ticks a second whatever the tempo.
    const QByteArray smpte = smfTrack(tempoEvent(0, 250000) + noteOn(0, 60) + noteOff(3000, 60));
    // In the division 0xE728 the high byte E7 is -25 as a signed byte, which marks SMPTE time, and
    // the low byte 28 is 40. The tempo event is there to show that it has no effect: 3000 ticks
    // stay 3 s.
    EXPECT_EQ(parseStandardMidiFile(smfHeader(0, 1, 0xE728) + smpte).lastEventFrame, kRate * 3);

    // A chunk of another type between the tracks is skipped.
    const QByteArray withAlien = smfHeader(1, 1, 480) + smfChunk("XFIH", "junk") + smfTrack(noteOn(0, 60) + noteOff(960, 60));
    // The header announces one track, so the junk chunk must not be counted as that track.
    EXPECT_EQ(parseStandardMidiFile(withAlien).lastEventFrame, kRate);
}

TEST(StandardMidiFile, RmidWrapGivesTheSameSong)
{
    const QByteArray smf = melodySmf(3);
    const QByteArray rmid = rmidWrap(smf);
    ASSERT_TRUE(isRiffMidi(rmid));
    EXPECT_EQ(standardMidiFromRiff(rmid), smf);

    QTemporaryDir dir;
    ASSERT_TRUE(writeBytes(dir.filePath("song.rmi"), rmid));
    ASSERT_TRUE(writeBytes(dir.filePath("song.mid"), smf));
    // The same song without a suffix, so that only its bytes can show what it is.
    ASSERT_TRUE(writeBytes(dir.filePath("no-suffix"), smf));
    EXPECT_EQ(readMidiFile(dir.filePath("song.rmi")).lastEventFrame, readMidiFile(dir.filePath("song.mid")).lastEventFrame);
    // Comparing the two files alone would pass if both lengths were wrong in the same way, so one
    // is also held to the known three seconds.
    EXPECT_EQ(readMidiFile(dir.filePath("song.mid")).lastEventFrame, kRate * 3);
    EXPECT_TRUE(isMidiFile(dir.filePath("no-suffix")));
    // This file is never written: the suffix alone decides here, in capitals too.
    EXPECT_TRUE(isMidiFile(dir.filePath("missing.MID")));
    EXPECT_FALSE(isMidiFile(dir.filePath("song.mp3")));
}

// Broken and hostile MIDI files: each ends in a message saying what is wrong.
TEST(StandardMidiFile, BrokenFilesEndInAMessage)
{
    const QByteArray good = melodySmf(2);
    const QByteArray track = smfTrack(noteOn(0, 60) + noteOff(480, 60));
    // The chunk claims 0x7FFFFFFF bytes, about 2 GiB, while 64 follow. The length has to be
    // checked against the bytes at hand.
    QByteArray absurdTrack = smfHeader(0, 1, 480) + "MTrk" + QByteArray("\x7F\xFF\xFF\xFF", 4) + QByteArray(64, '\0');
    QByteArray absurdSysex = smfHeader(0, 1, 480) + smfTrack(vlq(0) + "\xF0" + vlq(0x0FFFFFFF) + "\x7E");
    // One tick is a quarter of 0xFFFFFF microseconds, about 16.8 s, so each delta of 268435455
    // ticks adds some 4.5 billion seconds.
    QByteArray absurdDelta = smfHeader(0, 1, 1) + smfTrack(tempoEvent(0, 0xFFFFFF) + noteOn(0x0FFFFFFF, 60) +
                                                          noteOff(0x0FFFFFFF, 60) + noteOn(0x0FFFFFFF, 60));
    // A well-formed RIFF file: its size 16 covers RMID, the LIST header and INFO. The only thing
    // wrong is that no data chunk is there.
    const QByteArray noData = QByteArray("RIFF\x10\x00\x00\x00RMIDLIST\x04\x00\x00\x00INFO", 24);
    const QByteArray rmidCut = rmidWrap(good).left(80);  // inside the data chunk
    const struct {
        const char* name;
        QByteArray bytes;
        const char* saying;
    } cases[] = {
        {"truncated", good.left(good.size() - 7), "切れて"},
        {"header only", smfHeader(0, 1, 480), "切れて"},
        {"65535 tracks", smfHeader(1, 65535, 480) + track, "65535"},
        {"no tracks", smfHeader(1, 0, 480), "トラックがありません"},
        {"absurd track length", absurdTrack, "切れて"},
        {"absurd sysex length", absurdSysex, "切れて"},
        {"absurd delta times", absurdDelta, "長すぎ"},
        {"long variable length", smfHeader(0, 1, 480) + smfTrack(QByteArray("\xFF\xFF\xFF\xFF\x7F\x90\x40\x40", 8)), "長さ"},
        {"data before any status", smfHeader(0, 1, 480) + smfTrack(QByteArray("\x00\x40\x40", 3)), "ステータス"},
        {"system status in a track", smfHeader(0, 1, 480) + smfTrack(QByteArray("\x00\xF8", 2)), "f8"},
        {"format 3", smfHeader(3, 1, 480) + track, "形式 3"},
        {"division 0", smfHeader(0, 1, 0) + track, "時間単位"},
        {"SMPTE 23 fps", smfHeader(0, 1, 0xE928) + track, "時間単位"},
        {"short header length", QByteArray("MThd\x00\x00\x00\x02\x00\x00", 10) + track, "ヘッダー"},
        {"not MIDI", QByteArray("ID3\x03 this is an mp3"), "MThd"},
        {"RMID without data", noData, "data チャンク"},
        {"RMID cut short", rmidCut, "切れて"},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case goes under the same .mid name, so the RMID cases must be recognised by their
        // bytes.
        const QString path = dir.filePath(QStringLiteral("broken.mid"));
        ASSERT_TRUE(writeBytes(path, c.bytes));
        try {
            readMidiFile(path);
            // This failure does not end the test, so the remaining cases still run.
            ADD_FAILURE() << "read without failure";
        } catch (const KinoruError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("broken.mid"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.saying))) << e.message().toStdString();
        }
    }
}

TEST(StandardMidiFile, FileOverTheCapIsRefusedBeforeReading)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.mid"));
    // The padding alone is as long as the cap, so the song in front of it takes the file over.
    ASSERT_TRUE(writeBytes(path, melodySmf(1) + QByteArray(kMaxMidiFileBytes, '\0')));
    EXPECT_THROW(readMidiFile(path), KinoruError);
}

} // namespace
} // namespace kinoru
