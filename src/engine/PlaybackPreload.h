#pragma once
// Loads what the first file needs on a worker thread ahead of it: libmpv with
// the nearly two hundred libraries it pulls in. Mapping them takes longer
// than anything else in a file's start, so it begins at the first step a user
// takes toward playing (a dialog opened, items dropped) and runs while the
// user chooses. Only the loading moves: the first file's call of mpvApi()
// waits for a load under way rather than loading twice, and everything else
// stays on the GUI thread. A failed load is tried again, and reported, by
// that first file.
#include <thread>

namespace kinoru {

class PlaybackPreload {
public:
    PlaybackPreload() = default;
    // Waits for a load under way: the process must not end with the loader
    // inside the dynamic linker.
    ~PlaybackPreload();
    PlaybackPreload(const PlaybackPreload&) = delete;
    PlaybackPreload& operator=(const PlaybackPreload&) = delete;

    // Starts the load the first time; returns at once, and later calls do nothing.
    void start();

private:
    std::thread m_loader;
};

} // namespace kinoru
