// The player going away while a video plays, as it does when the window closes:
// libmpv stops without waiting on the picture's surface.
#include "PlayerInWindow.h"
#include "playback/MediaPlayerWidget.h"
#include "playback/MpvRenderView.h"
#include "fixtures/QtGTestPrinters.h"

#include <cstring>
#include <gtest/gtest.h>
#include <mpv/client.h>
#include <thread>

namespace kinoru {
namespace {

// The video output's waits that ran out, read by a weak client of the same
// engine on a thread of its own until the engine shuts down (the player's
// teardown blocks the test's thread meanwhile).
class VideoOutputTimeOuts {
public:
    explicit VideoOutputTimeOuts(mpv_handle* engine) : m_client(mpv_create_weak_client(engine, "teardown-watcher"))
    {
        if (m_client == nullptr || mpv_request_log_messages(m_client, "v") != 0)
            return;
        m_reader = std::thread([this] {
            for (;;) {
                const mpv_event* e = mpv_wait_event(m_client, -1);
                if (e->event_id == MPV_EVENT_SHUTDOWN)
                    break;
                const auto* message = static_cast<const mpv_event_log_message*>(e->data);
                if (e->event_id == MPV_EVENT_LOG_MESSAGE && std::strstr(message->text, "not being called"))
                    m_texts += QString::fromUtf8(message->text).trimmed() + u'\n';
            }
            mpv_destroy(m_client);
        });
    }
    bool watching() const { return m_reader.joinable(); }
    // Once the engine is gone.
    QString texts()
    {
        m_reader.join();
        return m_texts;
    }

private:
    mpv_handle* m_client;
    std::thread m_reader;
    QString m_texts;
};

// The window closed right after a paint: the report of that paint's swap was
// queued behind the end of the event loop, and libmpv's picture output held
// the player's stop for its own 0.2 s, so the program outlived its window.
TEST(PlayerTeardown, PaintedFrameDoesNotHoldTheStopWhenTheEventLoopHasEnded)
{
    auto window = std::make_unique<test::PlayerInWindow>();
    ASSERT_TRUE(window->ready());
    MediaPlayerWidget* player = window->player;
    const QString video = window->media.video(5.0);
    ASSERT_FALSE(video.isEmpty());
    player->setFileName(video);
    player->play();
    ASSERT_TRUE(window->firstFrames.wait(30000));
    QTest::qWait(300);  // playing on, frame after frame

    VideoOutputTimeOuts timeOuts(player->engine().handle());
    ASSERT_TRUE(timeOuts.watching());
    // The last paint, then the window goes at once, no event handled in between.
    player->renderView()->repaint();
    window->host.hide();
    window.reset();
    EXPECT_EQ(timeOuts.texts(), QString());
}

} // namespace
} // namespace kinoru
