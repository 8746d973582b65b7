// The sound server going away and coming back under the real window, as
// PulseAudio and PipeWire restart on package updates and session changes.
// While it is away the file plays on at its own pace; once it is back, the
// current file after a pause, after a stop, and the next file (the automatic
// advance, or a move to it) are heard again without closing the player. Once
// the rest of a clip raced by with the server gone, and every file after
// played in silence until the player was closed; later, the entry that the
// automatic advance gave next now and then played on libmpv's silent fallback,
// which gapless sound had carried over from the file before.
#include "fixtures/AnswerTime.h"
#include "EventLoopGap.h"
#include "fixtures/PrivateSoundServer.h"
#include "fixtures/TestMedia.h"
#include "mainwindow/Composition.h"
#include "mainwindow/Form1.h"
#include "playback/MediaPlayerWidget.h"
#include "playback/PlaybackControl.h"
#include "playlist/Navigation.h"
#include "playlist/PlaylistStore.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;

constexpr int kWait = 30000;
// A tone of the test's own reaches the sink far above this; silence stays below 30.
constexpr int kHeard = 3000;

enum class Back { ResumeAfterPause, PlayAfterStop, AutomaticAdvance, MoveToNext };

struct RestartCase {
    const char* name;
    Back back;
};

void PrintTo(const RestartCase& c, std::ostream* os)
{
    *os << c.name;
}

class SoundServerRestart : public ::testing::TestWithParam<RestartCase> {
protected:
    static void SetUpTestSuite()
    {
        s_sound = new test::PrivateSoundServer;
        s_ready = s_sound->start();
        s_media = new QTemporaryDir;
        s_ready = s_ready && test::makeVideo(s_media->filePath(u"first.mpg"_s), 9.0)
                  && test::makeVideo(s_media->filePath(u"second.mpg"_s), 6.0);
    }
    static void TearDownTestSuite()
    {
        delete s_sound;
        delete s_media;
        s_sound = nullptr;
        s_media = nullptr;
    }

    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "PulseAudio (pulseaudio, pactl, parec) or ffmpeg did not start";
        // The server may have been left killed by a failing row.
        s_sound->kill();
        ASSERT_TRUE(s_sound->start());
        app.store().strFiles[1] = s_media->filePath(u"first.mpg"_s);
        app.store().strFiles[2] = s_media->filePath(u"second.mpg"_s);
        app.store().lngFileCount = 2;
        app.form().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&app.form()));
    }

    MediaPlayerWidget& player() { return app.form().MediaPlayer1(); }

    Composition app;
    test::EventLoopGap gap;
    inline static test::PrivateSoundServer* s_sound = nullptr;
    inline static QTemporaryDir* s_media = nullptr;
    inline static bool s_ready = false;
};

TEST_P(SoundServerRestart, PlaysAtItsOwnPaceWhileAwayAndIsHeardOnceBack)
{
    const RestartCase& c = GetParam();
    app.navigation().PlayNext();  // the first entry, as the advance gives it
    ASSERT_TRUE(QTest::qWaitFor([&] { return player().engine().position() > 0.5; }, kWait)) << player().engine().position();
    ASSERT_GT(s_sound->peakOver(600), kHeard) << "not heard before the server went away";
    // From here on; the server's start and end below hold the event loop themselves.
    gap.reset();
    s_sound->kill();
    gap.skip();
    QTest::qWait(300);
    const double before = player().engine().position();
    QElapsedTimer wall;
    wall.start();
    QTest::qWait(2000);
    const double advanced = player().engine().position() - before;
    const double seconds = wall.elapsed() / 1000.0;
    EXPECT_GT(advanced, seconds * 0.5) << "stood still without a sound server";
    EXPECT_LT(advanced, seconds * 1.3) << "raced without a sound server";
    EXPECT_EQ(app.store().lngNowIndex, 1);

    ASSERT_TRUE(s_sound->start());
    gap.skip();
    switch (c.back) {
    case Back::ResumeAfterPause:
        player().engine().pause();
        QTest::qWait(300);
        player().play();
        break;
    case Back::PlayAfterStop:
        app.playback().MediaStop();
        QTest::qWait(300);
        app.playback().MediaPlay();
        break;
    case Back::AutomaticAdvance:
        ASSERT_TRUE(QTest::qWaitFor([&] { return app.store().lngNowIndex == 2; }, kWait));
        break;
    case Back::MoveToNext:
        app.navigation().PlayNext();
        break;
    }
    // Heard within a few seconds of being asked (an output made again takes a moment).
    int peak = 0;
    for (int i = 0; i < 8 && peak <= kHeard; ++i)
        peak = std::max(peak, s_sound->peakOver(500));
    EXPECT_GT(peak, kHeard) << "silent after the server came back";
    EXPECT_TRUE(player().messageText().isEmpty()) << player().messageText().toStdString();
    EXPECT_LT(gap.longestMs(), test::kWindowAnswerMs) << "the window was held";
}

INSTANTIATE_TEST_SUITE_P(
    WaysBack, SoundServerRestart,
    ::testing::Values(RestartCase{"ResumeAfterPause", Back::ResumeAfterPause},
                      RestartCase{"PlayAfterStop", Back::PlayAfterStop},
                      RestartCase{"AutomaticAdvance", Back::AutomaticAdvance},
                      RestartCase{"MoveToNext", Back::MoveToNext}),
    [](const ::testing::TestParamInfo<RestartCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kinoru
