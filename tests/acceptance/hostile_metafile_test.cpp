// Hostile metafiles in the real window, played from the list as the advance plays them,
// with the window's answer time measured throughout: the longest the event
// loop goes without turning. Each must end in bounded time with a message in
// the player's area, and 停止 must stop whatever the metafile does.
// Once, each line naming a MIDI file that fails only after a full parse held
// the window about 68 ms a line (the check read and parsed it on the GUI
// thread); references to a huge sparse file played for hours with nothing
// heard; and 停止 with a failing first entry started the next one playing.
// A MIDI file given directly, not through a metafile, was read and parsed on
// the GUI thread as it was given, and again for the cue behind the current one.
#include "fixtures/AnswerTime.h"
#include "EventLoopGap.h"
#include "fixtures/MidiFixture.h"
#include "fixtures/TestMedia.h"
#include "mainwindow/Composition.h"
#include "mainwindow/Form1.h"
#include "playback/MediaPlayerWidget.h"
#include "engine/MpvApi.h"
#include "playlist/Navigation.h"
#include "playlist/Playlist.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <gtest/gtest.h>
#include <mpv/client.h>
#include <unistd.h>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;

// A MIDI file just under the 4 MB a MIDI file may have, that fails only once
// all of it is parsed: its last note lies past the longest song (six hours).
QByteArray songTooLongToPlay()
{
    QByteArray events = QByteArray::fromHex("00903c40");
    while (events.size() < 4 * 1024 * 1024 - 100)
        events += QByteArray::fromHex("003c40");  // running status
    events += test::vlq(0x0fffffff) + QByteArray::fromHex("3c40") + QByteArray::fromHex("00ff2f00");
    return test::smfHeader(0, 1, 96) + test::smfTrack(events);
}

// The same number of notes, whose last note lacks its velocity: cut short, as
// is known only when the last byte is reached.
QByteArray songCutShortAtItsEnd()
{
    QByteArray events = QByteArray::fromHex("00903c40");
    while (events.size() < 4 * 1024 * 1024 - 100)
        events += QByteArray::fromHex("003c40");
    events += QByteArray::fromHex("003c");
    return test::smfHeader(0, 1, 96) + test::smfTrack(events);
}

// A file of 4 GB that takes no room: libmpv reads it for about a second each
// time before it gives up.
bool writeSparse(const QString& path, qint64 size)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::ftruncate(fd, size) == 0;
    return ::close(fd) == 0 && ok;
}

QByteArray lines(const QByteArray& line, int count, const QByteArray& last = {})
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += line + '\n';
    return text + last;
}

class HostileMetafile : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_media = new QTemporaryDir;
        const QDir dir(s_media->path());
        s_ready = test::writeBytes(dir.filePath(u"too-long.mid"_s), songTooLongToPlay())
                  && test::writeBytes(dir.filePath(u"cut-short.mid"_s), songCutShortAtItsEnd())
                  && writeSparse(dir.filePath(u"huge.mp3"_s), 4LL * 1024 * 1024 * 1024)
                  && test::writeBytes(dir.filePath(u"empty.mp3"_s), {}) && test::writeWav(dir.filePath(u"tone.wav"_s), 6)
                  && test::writeBytes(dir.filePath(u"midi.ram"_s), lines("too-long.mid", 10000))
                  && test::writeBytes(dir.filePath(u"sparse.ram"_s), lines("huge.mp3", 9999, "tone.wav\n"))
                  && test::writeBytes(dir.filePath(u"missing.ram"_s), lines("nowhere.wav", 10000))
                  && test::writeBytes(dir.filePath(u"failing-first.ram"_s), "empty.mp3\ntone.wav\n");
    }
    static void TearDownTestSuite()
    {
        delete s_media;
        s_media = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_ready);
        app.form().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&app.form()));
        app.form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&app.form()));
    }

    MediaPlayerWidget& player() { return app.form().MediaPlayer1(); }

    // Adds the metafile as the only line and plays it as the advance does; the gap counts from here.
    void play(const QString& name)
    {
        app.playlist().ListClear();
        ASSERT_TRUE(app.playlist().ListAdd(s_media->filePath(name)));
        app.navigation().PlayNext();
        gap.reset();
    }

    bool engineRuns()
    {
        int idle = 1;
        return player().engine().handle() && mpvApi().get_property(player().engine().handle(), "core-idle", MPV_FORMAT_FLAG, &idle) >= 0
               && !idle;
    }

    Composition app;
    test::EventLoopGap gap;
    inline static QTemporaryDir* s_media = nullptr;
    inline static bool s_ready = false;
};

TEST_F(HostileMetafile, EndsInBoundedTimeWithAMessageAndTheWindowAnswers)
{
    struct Row {
        const char* name;
        const char* metafile;
        const char* notice;   // shown while it runs, when not empty
        const char* message;  // in the message at its end
        int withinMs;
    };
    const Row rows[] = {
        // Each line fails in the synthesis stream after a full parse: the
        // failing opens' time runs out.
        {"10000 lines of a MIDI song too long to play", "midi.ram", "", "20 秒", 60000},
        // Each reference is read by libmpv for about a second before it fails.
        {"9999 references to a 4 GB sparse file", "sparse.ram", "「huge.mp3」を開いています…", "20 秒", 60000},
        {"10000 lines of missing files", "missing.ram", "", "再生できる項目がありませんでした", 5000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        play(QString::fromUtf8(row.metafile));
        QElapsedTimer clock;
        clock.start();
        bool noticeSeen = false;
        const bool ended = QTest::qWaitFor(
            [&] {
                noticeSeen = noticeSeen || player().noticeText() == QString::fromUtf8(row.notice);
                return !player().messageText().isEmpty();
            },
            row.withinMs);
        ASSERT_TRUE(ended) << "no message after " << clock.elapsed() << " ms";
        std::cout << row.name << ": the message after " << clock.elapsed() << " ms, the window held at most "
                  << gap.longestMs() << " ms\n";
        EXPECT_TRUE(player().messageText().contains(QString::fromUtf8(row.message)))
            << player().messageText().toStdString();
        EXPECT_TRUE(player().messageText().contains(QString::fromUtf8(row.metafile)))
            << player().messageText().toStdString();
        if (*row.notice)
            EXPECT_TRUE(noticeSeen) << "the long open was never told";
        EXPECT_LT(gap.longestMs(), test::kWindowAnswerMs) << "the window was held";
        // Over: nothing plays on behind the message.
        QTest::qWait(1500);
        EXPECT_FALSE(engineRuns());
        EXPECT_LT(gap.longestMs(), test::kWindowAnswerMs) << "the window was held";
    }
}

// MIDI files that fail only once all of their 4 MB is parsed, given directly as
// the advance gives them, with the same song cued behind: the stream parses it
// on libmpv's thread, and the message says why by the file's name.
TEST_F(HostileMetafile, MidiGivenDirectlyFailsWithItsReasonAndTheWindowAnswers)
{
    const struct {
        const char* file;
        const char* reason;
    } rows[] = {
        {"too-long.mid", "曲が長すぎます"},
        {"cut-short.mid", "途中で切れています"},
    };
    const auto playDirectly = [&](const QString& name) {
        app.playlist().ListClear();
        ASSERT_TRUE(app.playlist().ListAdd(s_media->filePath(name)));
        ASSERT_TRUE(app.playlist().ListAdd(s_media->filePath(name)));
        gap.reset();
        app.navigation().PlayNext();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !player().messageText().isEmpty(); }, 30000));
    };
    // Once, unmeasured: libmpv and the synthesizer's library are made at the first MIDI file.
    playDirectly(QString::fromUtf8(rows[0].file));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const QString name = QString::fromUtf8(row.file);
        playDirectly(name);
        const QString message = player().messageText();
        EXPECT_TRUE(message.startsWith(u"MIDI ファイル「%1」を再生できません: "_s.arg(name))) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(row.reason))) << message.toStdString();
        QTest::qWait(1000);
        EXPECT_FALSE(engineRuns());
        EXPECT_LT(gap.longestMs(), test::kWindowAnswerMs) << "the window was held";
    }
}

// 停止 (Ctrl+T) while the entry after a failing first one plays: nothing plays
// again until play is asked.
TEST_F(HostileMetafile, StopHoldsAMetafileWhoseFirstEntryFails)
{
    play(u"failing-first.ram"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return player().engine().position() > 0.5; }, 30000))
        << "now " << app.store().lngNowIndex << " holds " << player().engine().holdsFile() << " message "
        << player().messageText().toStdString() << " notice " << player().noticeText().toStdString();
    QTest::keyClick(app.form().windowHandle(), Qt::Key_T, Qt::ControlModifier);
    QElapsedTimer watched;
    watched.start();
    while (watched.elapsed() < 3000) {
        QTest::qWait(50);
        ASSERT_FALSE(engineRuns()) << "plays again " << watched.elapsed() << " ms after the stop";
    }
    EXPECT_LT(player().engine().position(), 0.3);
    EXPECT_LT(gap.longestMs(), test::kWindowAnswerMs) << "the window was held";
    player().play();
    EXPECT_TRUE(QTest::qWaitFor([&] { return player().engine().position() > 0.5; }, 30000));
}

} // namespace
} // namespace kinoru
