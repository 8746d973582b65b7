#pragma once
// Loads libmpv on a worker thread ahead of the first file. Mapping the engine
// and the nearly two hundred libraries it pulls in takes longer than anything
// else in a file's start, so it begins at the first step a user takes toward
// playing (a dialog opened, items dropped) and runs while the user chooses.
// Only the loading moves: the first file's call of mpvApi() waits for a load
// under way rather than loading twice, and everything else stays on the GUI
// thread. A failed load is tried again, and reported, by that first file.
#include <thread>

namespace kinoru {

class MpvPreload {
public:
    MpvPreload() = default;
    // Waits for a load under way: the process must not end with the loader
    // inside the dynamic linker.
    ~MpvPreload();
    MpvPreload(const MpvPreload&) = delete;
    MpvPreload& operator=(const MpvPreload&) = delete;

    // Starts the load the first time; returns at once, and later calls do nothing.
    void start();

private:
    std::thread m_loader;
};

} // namespace kinoru
