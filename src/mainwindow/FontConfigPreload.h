#pragma once
// fontconfig's configuration read on a thread of its own while the application
// connects to the display. Reading it (dozens of XML files) is about a quarter
// of the instructions before the window maps, and the window's first text needs
// it; the display connection meanwhile mostly waits on the server. What Qt gets is the
// same configuration, read once: fontconfig's initialisation is thread-safe
// and does nothing when the configuration is in place.
#include <thread>

namespace kinoru {

class FontConfigPreload {
public:
    // Takes the environment's locale, as the application does when it starts.
    FontConfigPreload();
    // Waits for the read, if it still runs.
    ~FontConfigPreload();

    FontConfigPreload(const FontConfigPreload&) = delete;
    FontConfigPreload& operator=(const FontConfigPreload&) = delete;

    // Returns once the configuration is read: call it before the locale's
    // numbers change and before the first font is looked up.
    void wait();

private:
    std::thread m_thread;
};

} // namespace kinoru
