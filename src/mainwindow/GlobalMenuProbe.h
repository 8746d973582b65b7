#pragma once
// Whether the desktop shows applications' menus in a global menu bar of its
// own, asked of the session bus on a thread of its own while the program
// starts. Qt asks the same when it makes the window's menu bar, on the GUI
// thread and without a time-out, so a bus that takes the connection and never
// answers would keep the window from appearing. Decided in time, the answer
// is Qt's; without one, the menu bar stays in the window.
#include <chrono>
#include <memory>

namespace kinoru {

class GlobalMenuProbe {
public:
    // Starts asking.
    GlobalMenuProbe();

    GlobalMenuProbe(const GlobalMenuProbe&) = delete;
    GlobalMenuProbe& operator=(const GlobalMenuProbe&) = delete;

    // Call before the first menu bar is made: waits until `limit` after the
    // probe began, at most, and keeps the menu bar in the window unless the bus
    // has answered by then that the desktop has a global menu.
    void decide(std::chrono::milliseconds limit);

    // A bus answers within milliseconds; this leaves room for a busy machine.
    static constexpr std::chrono::milliseconds kLimit{300};

    struct Answer;

private:
    std::shared_ptr<Answer> m_answer;  // shared with the thread, which may outlive this
    std::chrono::steady_clock::time_point m_began;
};

} // namespace kinoru
