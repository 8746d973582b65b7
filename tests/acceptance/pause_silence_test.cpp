// The pause as heard: a private PulseAudio server whose only output is a null
// sink, its monitor recorded while a tone plays, while it is paused and after it
// goes on. Paused, the sink hears nothing; played and resumed, it hears the tone.
#include "fixtures/PrivateSoundServer.h"
#include "fixtures/TestMedia.h"
#include "playback/MediaPlayerWidget.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;
using State = PlaybackEngine::PlaybackState;

constexpr int kTimeoutMs = 30000;
// What has been given to the sound server before a pause may still be heard for
// a moment after it: this much is let go before listening.
constexpr int kDrainMs = 500;

class PauseSilence : public ::testing::Test {
protected:
    // A sound server of the test's own, started before libmpv looks for one.
    static void SetUpTestSuite()
    {
        s_sound = new test::PrivateSoundServer;
        s_ready = s_sound->start();
    }
    static void TearDownTestSuite()
    {
        delete s_sound;
        s_sound = nullptr;
    }

    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "PulseAudio (pulseaudio, pactl, parec) did not start: the null sink cannot be heard";
        host.resize(320, 240);
        player->setGeometry(host.rect());
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }

    int peakOver(int ms) { return s_sound->peakOver(ms); }

    inline static test::PrivateSoundServer* s_sound = nullptr;
    inline static bool s_ready = false;
    QTemporaryDir media;
    QWidget host;
    MediaPlayerWidget* player = new MediaPlayerWidget(&host);
};

TEST_F(PauseSilence, NoSoundReachesTheSinkWhilePaused)
{
    const QString tone = media.filePath(u"ラの音.wav"_s);
    ASSERT_TRUE(test::writeWav(tone, 20.0));
    player->setFileName(tone);
    player->play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->engine().position() > 1.0; }, kTimeoutMs)) << player->engine().position();
    // The tone reaches the sink while it plays (so silence later means something).
    EXPECT_GT(peakOver(700), 3000);

    player->engine().pause();
    ASSERT_EQ(player->engine().state(), State::Paused);
    QTest::qWait(kDrainMs);
    const double heldAt = player->engine().position();
    EXPECT_LT(peakOver(1200), 30);
    EXPECT_NEAR(player->engine().position(), heldAt, 0.02);

    player->engine().togglePause();
    ASSERT_EQ(player->engine().state(), State::Playing);
    QTest::qWait(kDrainMs);
    EXPECT_GT(peakOver(700), 3000);
    EXPECT_GT(player->engine().position(), heldAt);
    EXPECT_LT(player->engine().position(), heldAt + 3.0);  // on from the pause, not from elsewhere
}

} // namespace
} // namespace kinoru
