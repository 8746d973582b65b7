// The first picture of a file, which libmpv hands over while the picture's
// window is still hidden (it shows once libmpv reports the picture's output).
#include "PlayerInWindow.h"
#include "playback/MediaPlayerWidget.h"

#include <cstring>
#include <gtest/gtest.h>
#include <mpv/client.h>

namespace kinoru {
namespace {

// The frame that came while the window was hidden was never taken, so libmpv
// held every file's start for its 0.2-s time-out before it went on.
TEST(FirstPicture, FrameComingWhileHiddenIsTakenWithoutLibmpvTimingOut)
{
    test::PlayerInWindow window;
    ASSERT_TRUE(window.ready());
    MediaPlayerWidget* player = window.player;

    // The video output's own messages, read by a second client of the same engine.
    player->setFileName(window.video);
    ASSERT_TRUE(window.firstFrames.wait(30000));
    mpv_handle* watcher = mpv_create_client(player->engine().handle(), "watcher");
    ASSERT_NE(watcher, nullptr);
    ASSERT_EQ(mpv_request_log_messages(watcher, "v"), 0);
    int timeOuts = 0;
    auto readMessages = [&] {
        for (mpv_event* e = mpv_wait_event(watcher, 0); e->event_id != MPV_EVENT_NONE; e = mpv_wait_event(watcher, 0)) {
            const auto* message = static_cast<const mpv_event_log_message*>(e->data);
            if (e->event_id == MPV_EVENT_LOG_MESSAGE && std::strstr(message->text, "not being called"))
                ++timeOuts;
        }
    };
    constexpr int kStarts = 4;
    for (int i = 0; i < kStarts; ++i) {
        SCOPED_TRACE(i);
        player->setFileName(window.video);
        ASSERT_TRUE(window.firstFrames.wait(30000));
        readMessages();
    }
    mpv_destroy(watcher);
    // One may come from a stall of a busy machine; the fault held up every start.
    EXPECT_LE(timeOuts, 1);
}

} // namespace
} // namespace kinoru
