// The audio track and the speed as heard: a private PulseAudio server with a
// null sink, its monitor recorded. A file with a 440 Hz English and an 880 Hz
// Japanese track plays the first; choosing the second is heard at 880 Hz, and
// the next file (with the same tracks) starts again with the first. At 2× the
// position runs twice as fast as the clock and the tone keeps its pitch; the
// speed holds into the next file. The mixer lists the sound as Kinoru's.
#include "fixtures/PrivateSoundServer.h"
#include "fixtures/TestMedia.h"
#include "playback/MediaPlayerWidget.h"
#include "engine/PlaybackSpeeds.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <cmath>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;

constexpr int kTimeoutMs = 30000;
// What was handed to the sound server before a change may still be heard a moment after it.
constexpr int kDrainMs = 600;

class TracksAndSpeedHeard : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // As the program names itself (main.cpp): the mixer's icon comes from it.
        QGuiApplication::setDesktopFileName(u"org.kinoru.Kinoru"_s);
        s_sound = new test::PrivateSoundServer;
        s_sound->start();
        s_media = new QTemporaryDir;
        // Two tracks of 20 s, tagged as a file with two languages is.
        s_twoTracks = s_media->filePath(u"二か国語.mkv"_s);
        s_made = test::runFfmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=20", "-f", "lavfi", "-i",
                                  "sine=frequency=880:duration=20", "-map", "0", "-map", "1", "-c:a", "flac",
                                  "-metadata:s:a:0", "language=eng", "-metadata:s:a:0", "title=English",
                                  "-metadata:s:a:1", "language=jpn", "-metadata:s:a:1", "title=日本語", s_twoTracks})
            && QFile::copy(s_twoTracks, s_media->filePath(u"二か国語 その2.mkv"_s));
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
        if (!s_sound->ready())
            GTEST_SKIP() << "PulseAudio (pulseaudio, pactl) did not start: the null sink cannot be heard";
        ASSERT_TRUE(s_made) << "ffmpeg could not make the two-track file";
        ASSERT_TRUE(s_sound->startRecording());
        host.resize(320, 240);
        player->setGeometry(host.rect());
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }
    void TearDown() override
    {
        if (s_sound)
            s_sound->stopRecording();
    }

    void playFromStart(const QString& path)
    {
        player->setFileName(path);
        player->play();
        ASSERT_TRUE(QTest::qWaitFor([&] { return player->engine().position() > 0.5; }, kTimeoutMs)) << player->engine().position();
    }
    double heardFrequency()
    {
        QTest::qWait(kDrainMs);
        return test::toneFrequency(s_sound->hearFor(700));
    }
    // The tone heard once a change has reached the sound server: listened to
    // until it is the one expected (on a loaded machine the switch takes its
    // time), then once more, so that it is heard to stay. The last tone heard.
    double heardSettledOn(double expected, double within)
    {
        double heard = 0;
        QTest::qWaitFor([&] {
            heard = test::toneFrequency(s_sound->hearFor(400));
            return std::abs(heard - expected) <= within;
        }, 10000);
        return std::abs(heard - expected) <= within ? test::toneFrequency(s_sound->hearFor(700)) : heard;
    }

    inline static test::PrivateSoundServer* s_sound = nullptr;
    inline static QTemporaryDir* s_media = nullptr;
    inline static QString s_twoTracks;
    inline static bool s_made = false;
    QWidget host;
    MediaPlayerWidget* player = new MediaPlayerWidget(&host);
};

TEST_F(TracksAndSpeedHeard, TheChosenAudioTrackIsHeardUntilTheFileChanges)
{
    playFromStart(s_twoTracks);
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->engine().tracks().size() == 2; }, kTimeoutMs));
    const MediaTracks tracks = player->engine().tracks();
    EXPECT_EQ(trackLabel(tracks[0]), u"English (eng)"_s);
    EXPECT_EQ(trackLabel(tracks[1]), u"日本語 (jpn)"_s);
    EXPECT_TRUE(tracks[0].selected);
    EXPECT_NEAR(heardFrequency(), 440, 15);

    player->chooseAudioTrack(tracks[1].id);
    EXPECT_EQ(player->feedbackText(), u"音声: 日本語 (jpn)"_s);
    EXPECT_NEAR(heardSettledOn(880, 25), 880, 25);
    player->cycleAudioTrack();  // round the list to the first again
    EXPECT_NEAR(heardSettledOn(440, 15), 440, 15);
    player->cycleAudioTrack();
    EXPECT_NEAR(heardSettledOn(880, 25), 880, 25);

    // The next file, though its tracks are the same, starts with the first.
    playFromStart(s_media->filePath(u"二か国語 その2.mkv"_s));
    EXPECT_NEAR(heardFrequency(), 440, 15);
}

TEST_F(TracksAndSpeedHeard, TheSpeedRunsThePositionKeepsThePitchAndHoldsIntoTheNextFile)
{
    playFromStart(s_twoTracks);
    // The position over the clock's time, at each speed, measured after the change has settled.
    const auto rate = [&] {
        QTest::qWait(300);
        QElapsedTimer clock;
        const double from = player->engine().position();
        clock.start();
        QTest::qWait(2000);
        return (player->engine().position() - from) / (clock.elapsed() / 1000.0);
    };
    EXPECT_NEAR(rate(), 1.0, 0.1);
    player->chooseSpeed(2.0);
    EXPECT_EQ(player->feedbackText(), u"再生速度: 2×"_s);
    EXPECT_DOUBLE_EQ(player->engine().speed(), 2.0);
    EXPECT_NEAR(rate(), 2.0, 0.2);
    EXPECT_NEAR(heardFrequency(), 440, 15);  // faster, not higher

    playFromStart(s_media->filePath(u"二か国語 その2.mkv"_s));
    EXPECT_NEAR(rate(), 2.0, 0.2);
    player->stepSpeed(-6);  // five steps reach the slowest; the sixth is held there
    EXPECT_DOUBLE_EQ(player->engine().speed(), kSlowestSpeed);
    EXPECT_NEAR(rate(), 0.5, 0.1);
    EXPECT_NEAR(heardFrequency(), 440, 15);
    player->chooseSpeed(kNormalSpeed);
}

TEST_F(TracksAndSpeedHeard, TheMixerListsTheSoundAsKinorus)
{
    playFromStart(s_twoTracks);
    QString inputs;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        inputs = s_sound->pactl({u"list"_s, u"sink-inputs"_s});
        return inputs.contains(u"application.name"_s);
    }, kTimeoutMs));
    EXPECT_TRUE(inputs.contains(u"application.name = \"Kinoru\""_s)) << inputs.toStdString();
    EXPECT_TRUE(inputs.contains(u"application.icon_name = \"org.kinoru.Kinoru\""_s)) << inputs.toStdString();
}

} // namespace
} // namespace kinoru
