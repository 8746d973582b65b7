// libmpv loaded ahead of the first file on a worker thread. This program does
// not link libmpv, so whether it is mapped says what the preload did.
#include "PlayerInWindow.h"
#include "playback/MediaPlayerWidget.h"
#include "engine/PlaybackPreload.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <mpv/client.h>
#include <string>

namespace kinoru {
namespace {

const std::string kLibmpv = "libmpv.so." + std::to_string(MPV_CLIENT_API_VERSION >> 16);

bool libmpvMapped()
{
    void* handle = dlopen(kLibmpv.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// The program quits while the loader is inside the dynamic linker: the
// preload's end waits for it, neither hanging nor crashing, and the library
// is then there for the first file.
TEST(PlaybackPreload, EndingDuringTheLoadWaitsForItAndLeavesLibmpvLoaded)
{
    ASSERT_FALSE(libmpvMapped());
    {
        PlaybackPreload preload;
        preload.start();
        preload.start();
    }
    EXPECT_TRUE(libmpvMapped());
    // Never started: nothing to wait for.
    PlaybackPreload idle;
}

// A file given while the load is still under way: the first file waits for
// that load instead of loading again, and plays with its picture.
TEST(PlaybackPreload, FileGivenDuringTheLoadPlaysWithItsPicture)
{
    test::PlayerInWindow window;
    ASSERT_TRUE(window.ready());
    MediaPlayerWidget* player = window.player;

    PlaybackPreload preload;
    preload.start();
    player->setFileName(window.video);
    EXPECT_TRUE(window.firstFrames.wait(30000));
    EXPECT_TRUE(player->engine().isVideoShown());
}

} // namespace
} // namespace kinoru
