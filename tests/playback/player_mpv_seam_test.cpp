// The player against libmpv's table, the test's copy of which refuses what it is
// told to and counts the calls that wait for libmpv's core, passing everything
// through to libmpv. No failure of libmpv leaves the player: a command or
// property refused on the path of its events or on the cue path shows as the
// component's message and playing goes on. Nothing waits for the core while a
// file plays.
#include "fixtures/PlaybackMedia.h"
#include "playback/MediaPlayerWidget.h"
#include "engine/MpvApi.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <cstring>
#include <gtest/gtest.h>
#include <mpv/client.h>

namespace kinoru {
namespace {

constexpr int kLongWait = 30000;

// What the stand-ins refuse; plain functions in libmpv's table cannot carry state of their own.
const char* g_refusedCommand = nullptr;
const char* g_refusedProperty = nullptr;
int g_waitingSets = 0;

int countingSetProperty(mpv_handle* mpv, const char* name, mpv_format format, void* data)
{
    ++g_waitingSets;
    return mpvApi().set_property(mpv, name, format, data);
}

int refusingCommandAsync(mpv_handle* mpv, uint64_t reply, const char** args)
{
    if (g_refusedCommand && std::strcmp(args[0], g_refusedCommand) == 0)
        return MPV_ERROR_COMMAND;
    return mpvApi().command_async(mpv, reply, args);
}

int refusingSetPropertyAsync(mpv_handle* mpv, uint64_t reply, const char* name, mpv_format format, void* data)
{
    if (g_refusedProperty && std::strcmp(name, g_refusedProperty) == 0)
        return MPV_ERROR_PROPERTY_UNAVAILABLE;
    return mpvApi().set_property_async(mpv, reply, name, format, data);
}

const MpvApi& refusingApi()
{
    static const MpvApi api = [] {
        MpvApi a = mpvApi();
        a.command_async = &refusingCommandAsync;
        a.set_property_async = &refusingSetPropertyAsync;
        a.set_property = &countingSetProperty;
        return a;
    }();
    return api;
}

class PlayerThroughSeam : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_refusedCommand = nullptr;
        g_refusedProperty = nullptr;
        host.resize(400, 300);
        player->setGeometry(host.rect());
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        player->setEndOfMediaHandler([this](qint32) { ++ends; });
    }
    void TearDown() override
    {
        g_refusedCommand = nullptr;
        g_refusedProperty = nullptr;
    }

    test::PlaybackMedia media;
    QWidget host;
    MediaPlayerWidget* player = new MediaPlayerWidget(&host, &refusingApi);
    int ends = 0;
};

// libmpv ends the broken file with an error, and the stop sent for it is refused
// while the event is handled: before, that refusal crossed Qt's event loop.
TEST_F(PlayerThroughSeam, RefusalWhileAnEventIsHandledIsShownAndPlayingGoesOn)
{
    g_refusedCommand = "stop";
    player->setFileName(media.corrupt());
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->messageText().contains(QStringLiteral("stop")); }, kLongWait))
        << player->messageText().toStdString();
    g_refusedCommand = nullptr;
    player->setFileName(media.wav(0.5));
    EXPECT_TRUE(player->messageText().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return ends == 1; }, kLongWait));
}

// Gapless sound is switched on when a file is cued; refused, the cue (run at the
// end of every move, where a throw ends the program) must not fail its caller.
TEST_F(PlayerThroughSeam, RefusalOnTheCuePathDoesNotReachTheCaller)
{
    player->setFileName(media.wav(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->engine().position() > 0.1; }, kLongWait));
    g_refusedProperty = "gapless-audio";
    EXPECT_NO_THROW(player->cueNext(media.wav(0.5)));
    EXPECT_TRUE(player->messageText().contains(QStringLiteral("gapless-audio"))) << player->messageText().toStdString();
    g_refusedProperty = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] { return ends == 1; }, kLongWait));
}

// Regression: the display size was set with calls that wait for libmpv's core,
// which at a file's start or end may wait for this thread to take a frame.
TEST_F(PlayerThroughSeam, DisplaySizesWhilePlayingNeverWaitForTheCore)
{
    player->setFileName(media.video(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->engine().position() > 0.1; }, kLongWait));
    g_waitingSets = 0;
    for (const qint32 size : {kSize200, kSize50, kSizeFullScreen, kSize100})
        player->setDisplaySize(size);
    EXPECT_EQ(g_waitingSets, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ends == 1; }, kLongWait));
}

qint64 playlistCount(MediaPlayerWidget& player)
{
    qint64 count = -1;
    mpv_get_property(player.engine().handle(), "playlist-count", MPV_FORMAT_INT64, &count);
    return count;
}

// Regression: an import tells the cue at every file it adds, and a next entry
// that could not be cued was looked at on the file system every time. It is
// looked at once: a file that appears at that path afterwards is not cued (the
// advance gives it all the same), while a new path is.
TEST_F(PlayerThroughSeam, CueIsLookedAtOncePerPath)
{
    player->setFileName(media.wav(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->engine().position() > 0.1; }, kLongWait));
    const QString later = media.dir() + QStringLiteral("/later.wav");
    player->cueNext(later);
    ASSERT_TRUE(QFile::copy(media.wav(0.5), later));
    player->cueNext(later);
    QTest::qWait(200);
    EXPECT_EQ(playlistCount(*player), 1);
    player->cueNext(media.wav(0.5));
    EXPECT_TRUE(QTest::qWaitFor([&] { return playlistCount(*player) == 2; }, 5000));
    player->close();
}

} // namespace
} // namespace kinoru
