// Stop, pause and close in a metafile, in the real player component (libmpv,
// Xvfb), at each place a metafile can stand: its first entry opening, its first
// entry playing, between two entries, and an entry playing after one that
// failed. Nothing may play afterwards until play is asked, and then it plays.
// Stop once opened the metafile again and a failing first entry then forced the
// next one to play: the tone started again from 0:00 within a second.
#include "fixtures/PlaybackMedia.h"
#include "fixtures/MidiFixture.h"
#include "playback/MediaPlayerWidget.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>
#include <mpv/client.h>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;

constexpr int kLongWait = 30000;

enum class Command { Stop, Pause, Close };
enum class Place {
    FirstOpening,       // at once after it is given: the first entry opens (or fails)
    FirstPlaying,       // the first entry plays
    BetweenEntries,     // the first entry is over, the next not open yet
    PlayingAfterAFail,  // an entry plays after a first one that failed
};

struct StopCase {
    const char* name;
    bool failingFirst;  // the metafile's first entry fails in libmpv (an empty .mp3)
    Place place;
    Command command;
};

void PrintTo(const StopCase& c, std::ostream* os)
{
    *os << c.name;
}

class MetafileStop : public ::testing::TestWithParam<StopCase> {
protected:
    void SetUp() override
    {
        host.resize(320, 240);
        player = new MediaPlayerWidget(&host);
        player->setGeometry(host.rect());
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        ASSERT_TRUE(test::writeBytes(media.dir() + u"/empty.mp3"_s, {}));
        ASSERT_FALSE(media.wav(0.6).isEmpty());
        ASSERT_FALSE(media.wav(4).isEmpty());
        // Starting with a good short entry, or with one that fails in libmpv.
        ASSERT_TRUE(test::writeBytes(media.dir() + u"/good-first.ram"_s, "tone-0.6.wav\nempty.mp3\ntone-4.wav\n"));
        ASSERT_TRUE(test::writeBytes(media.dir() + u"/failing-first.ram"_s, "empty.mp3\ntone-4.wav\ntone-4.wav\n"));
    }

    // libmpv's own word on whether anything runs: not paused with a file open.
    bool engineRuns()
    {
        int idle = 1;
        mpv_get_property(player->engine().handle(), "core-idle", MPV_FORMAT_FLAG, &idle);
        return !idle;
    }

    // Waits until the place of the case is reached.
    bool reach(Place place)
    {
        switch (place) {
        case Place::FirstOpening:
            return true;
        case Place::FirstPlaying:
        case Place::PlayingAfterAFail:
            return QTest::qWaitFor([&] { return player->engine().position() > 0.2; }, kLongWait);
        case Place::BetweenEntries: {
            if (!QTest::qWaitFor([&] { return player->engine().position() > 0.2; }, kLongWait))
                return false;
            // Polled without the event loop's waits, so the moment is not missed.
            QElapsedTimer clock;
            clock.start();
            while (player->engine().position() >= 0 && clock.elapsed() < kLongWait)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            return player->engine().position() < 0;
        }
        }
        return false;
    }

    test::PlaybackMedia media;
    QWidget host;
    MediaPlayerWidget* player = nullptr;
};

TEST_P(MetafileStop, NothingPlaysUntilPlayIsAsked)
{
    const StopCase& c = GetParam();
    player->setFileName(media.dir() + (c.failingFirst ? u"/failing-first.ram"_s : u"/good-first.ram"_s));
    player->play();
    ASSERT_TRUE(reach(c.place));
    switch (c.command) {
    case Command::Stop:
        player->stop();
        break;
    case Command::Pause:
        player->engine().pause();
        break;
    case Command::Close:
        player->close();
        break;
    }

    // Long enough for a failing entry to hand on to the next, and for a read
    // of the metafile again to end.
    QElapsedTimer watched;
    watched.start();
    double highest = -1;
    while (watched.elapsed() < 2500) {
        QTest::qWait(50);
        ASSERT_NE(player->engine().state(), PlaybackEngine::PlaybackState::Playing) << "at " << watched.elapsed() << " ms";
        ASSERT_FALSE(engineRuns()) << "libmpv plays at " << watched.elapsed() << " ms";
        highest = std::max(highest, player->engine().position());
    }
    const double heldAt = player->engine().position();
    EXPECT_LE(highest, heldAt + 0.05) << "went on while held";
    if (c.command == Command::Stop)
        EXPECT_LT(heldAt, 0.3) << "a stop goes back to the start";

    if (c.command == Command::Close) {
        EXPECT_FALSE(player->engine().holdsFile());
        return;
    }
    EXPECT_EQ(player->engine().state(), c.command == Command::Pause ? PlaybackEngine::PlaybackState::Paused
                                                                     : PlaybackEngine::PlaybackState::Stopped);
    // Asked, it plays, from where it was held.
    player->play();
    EXPECT_TRUE(QTest::qWaitFor([&] { return player->engine().position() > std::max(heldAt, 0.0) + 0.3; }, kLongWait))
        << player->engine().position();
    EXPECT_TRUE(player->messageText().isEmpty()) << player->messageText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Places, MetafileStop,
    ::testing::Values(
        StopCase{"StopAsTheFailingFirstOpens", true, Place::FirstOpening, Command::Stop},
        StopCase{"StopWhilePlayingAfterAFailedFirst", true, Place::PlayingAfterAFail, Command::Stop},
        StopCase{"StopAsTheFirstOpens", false, Place::FirstOpening, Command::Stop},
        StopCase{"StopWhileTheFirstPlays", false, Place::FirstPlaying, Command::Stop},
        StopCase{"StopBetweenEntriesAsAFailingOneOpens", false, Place::BetweenEntries, Command::Stop},
        StopCase{"PauseAsTheFailingFirstOpens", true, Place::FirstOpening, Command::Pause},
        StopCase{"PauseWhilePlayingAfterAFailedFirst", true, Place::PlayingAfterAFail, Command::Pause},
        StopCase{"PauseWhileTheFirstPlays", false, Place::FirstPlaying, Command::Pause},
        StopCase{"PauseBetweenEntriesAsAFailingOneOpens", false, Place::BetweenEntries, Command::Pause},
        StopCase{"CloseAsTheFailingFirstOpens", true, Place::FirstOpening, Command::Close},
        StopCase{"CloseWhilePlayingAfterAFailedFirst", true, Place::PlayingAfterAFail, Command::Close},
        StopCase{"CloseBetweenEntriesAsAFailingOneOpens", false, Place::BetweenEntries, Command::Close}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kinoru
