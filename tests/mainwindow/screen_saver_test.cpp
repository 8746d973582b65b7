// The program holds the desktop's screen saver off while a video picture plays,
// and only then: a screen saver of the test's own on a private session bus,
// made the session bus of this test program, records the calls.
#include "fixtures/FakeScreenSaver.h"
#include "fixtures/SessionBusSuite.h"
#include "fixtures/TestMedia.h"
#include "mainwindow/Composition.h"
#include "playback/MediaPlayerWidget.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;
constexpr int kTimeoutMs = 30000;

class ScreenSaverSession : public test::SessionBusSuite {
protected:
    void SetUp() override
    {
        if (!busStarted())
            GTEST_SKIP() << "dbus-daemon could not be started";
        ASSERT_TRUE(media.isValid());
        ASSERT_TRUE(saver.registered());
        program->form().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&program->form(), kTimeoutMs));
    }
    bool callsBecome(const QStringList& expected)
    {
        return QTest::qWaitFor([&] { return saver.calls == expected; }, kTimeoutMs);
    }

    QTemporaryDir media;
    test::FakeScreenSaver saver{s_bus->connect(u"screensaver"_s), u"/org/freedesktop/ScreenSaver"_s};
    std::unique_ptr<Composition> program = std::make_unique<Composition>();
};

TEST_F(ScreenSaverSession, HeldWhileAVideoPlaysReleasedOnStopCloseAndQuit)
{
    const QString video = media.filePath(u"clip.mpg"_s);
    const QString sound = media.filePath(u"tone.wav"_s);
    ASSERT_TRUE(test::makeVideo(video, 20.0));
    ASSERT_TRUE(test::writeWav(sound, 20.0));
    const QString inhibit = u"Inhibit(Kinoru|動画を再生中)"_s;
    PlaybackControl& playback = program->playback();

    // Sound alone does not hold the screen saver off.
    playback.MediaOpen(sound);
    QTest::qWait(1500);
    EXPECT_TRUE(saver.calls.isEmpty()) << saver.calls.join(u' ').toStdString();

    playback.MediaOpen(video);
    ASSERT_TRUE(callsBecome({inhibit}));
    playback.MediaStop();
    ASSERT_TRUE(callsBecome({inhibit, u"UnInhibit(42)"_s}));
    playback.MediaPlay();
    ASSERT_TRUE(callsBecome({inhibit, u"UnInhibit(42)"_s, inhibit}));
    playback.MediaClose();
    ASSERT_TRUE(callsBecome({inhibit, u"UnInhibit(42)"_s, inhibit, u"UnInhibit(43)"_s}));

    // Quitting while a video plays releases the hold too.
    playback.MediaOpen(video);
    ASSERT_TRUE(QTest::qWaitFor([&] { return saver.calls.size() == 5; }, kTimeoutMs));
    QTest::qWait(500);  // the answer with the hold's cookie comes back
    program.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return saver.calls.size() == 6; }, kTimeoutMs));
    EXPECT_EQ(saver.calls.value(5), u"UnInhibit(44)"_s);
}

} // namespace
} // namespace kinoru
