// Pause in the player with real libmpv in a real window (Xvfb): the position
// holds and goes on from there, the screen saver is let go while paused, stop
// still rewinds, and a file paused near its end neither ends nor loses its cue.
#include "fixtures/PlaybackMedia.h"
#include "playback/MediaPlayerWidget.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <mpv/client.h>

namespace kinoru {
namespace {

constexpr int kLongWait = 30000;
using State = PlaybackEngine::PlaybackState;

class PlayerPause : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.resize(400, 300);
        player->setGeometry(host.rect());
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        player->setEndOfMediaHandler([this](qint32) { ++ends; });
        QObject::connect(player, &MediaPlayerWidget::videoPlayingChanged, [this](bool p) { videoPlaying = p; });
    }
    bool waitFor(const std::function<bool()>& condition, int timeout = kLongWait)
    {
        return QTest::qWaitFor(condition, timeout);
    }
    qint64 playlistCount() const
    {
        qint64 count = -1;
        mpv_get_property(player->engine().handle(), "playlist-count", MPV_FORMAT_INT64, &count);
        return count;
    }

    test::PlaybackMedia media;
    QWidget host;
    MediaPlayerWidget* player = new MediaPlayerWidget(&host);
    int ends = 0;
    bool videoPlaying = false;
};

TEST_F(PlayerPause, HoldsWhereItStandsPlayGoesOnAndStopRewinds)
{
    player->setFileName(media.video(3));
    ASSERT_TRUE(waitFor([&] { return player->engine().position() > 0.6 && videoPlaying; }));
    EXPECT_EQ(player->engine().state(), State::Playing);

    player->engine().pause();
    EXPECT_EQ(player->engine().state(), State::Paused);
    EXPECT_FALSE(videoPlaying) << "the screen saver is held off while paused";
    QTest::qWait(200);  // libmpv has taken the pause
    const double held = player->engine().position();
    QTest::qWait(800);
    EXPECT_NEAR(player->engine().position(), held, 0.05);

    player->play();
    EXPECT_EQ(player->engine().state(), State::Playing);
    EXPECT_TRUE(videoPlaying);
    ASSERT_TRUE(waitFor([&] { return player->engine().position() > held + 0.3; }));
    EXPECT_LT(player->engine().position(), held + 1.5) << "went on from where it was paused, not from the start";

    player->stop();
    EXPECT_EQ(player->engine().state(), State::Stopped);
    EXPECT_TRUE(waitFor([&] { return player->engine().position() >= 0 && player->engine().position() < 0.05; }));
    EXPECT_EQ(ends, 0);
    player->engine().pause();  // nothing plays: nothing to pause
    EXPECT_EQ(player->engine().state(), State::Stopped);
}

// A file paused in its last second: nothing ends while it is
// paused, the file cued behind it stays queued, and once played on it ends and
// the cued file follows.
TEST_F(PlayerPause, FilePausedNearItsEndNeitherEndsNorLosesItsCue)
{
    player->setFileName(media.wav(3));
    player->cueNext(media.wav(0.5));
    // With a file cued, libmpv reads this one to its end while its last second
    // still plays; its time may then no longer be the current file's. The last
    // 0.7 s leave a loaded machine's checks time to see it before the end.
    double seen = 0;
    ASSERT_TRUE(waitFor([&] {
        const double now = player->engine().position();
        seen = std::max(seen, now);
        return seen > 1.5 && (now > 2.3 || now < 0);
    }, kLongWait));
    ASSERT_EQ(ends, 0);
    player->engine().pause();
    QTest::qWait(1500);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(player->engine().state(), State::Paused);
    EXPECT_EQ(playlistCount(), 2);
    player->play();
    EXPECT_TRUE(waitFor([&] { return ends == 1; }, 5000));
}

} // namespace
} // namespace kinoru
