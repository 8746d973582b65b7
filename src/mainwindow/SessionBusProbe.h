#pragma once
// The session bus asked once, on a thread of its own while the program starts,
// whether the desktop shows applications' menus in a global menu bar. Qt asks
// the bus itself before the window can appear, on the GUI thread and with no
// time-out: for that global menu as the menu bar is made, and for the
// accessibility bus as the first widget is named. A bus that took the
// connection and never answered kept the window from appearing. Answered in
// time, Qt goes on as before; without an answer the menu bar stays in the
// window and Qt's accessibility bridge is kept off the bus.
#include <chrono>
#include <memory>

namespace kinoru {

class SessionBusProbe {
public:
    // Starts asking.
    SessionBusProbe();

    SessionBusProbe(const SessionBusProbe&) = delete;
    SessionBusProbe& operator=(const SessionBusProbe&) = delete;

    // Call before the first widget is made: waits until `limit` after the probe
    // began, at most. Keeps the menu bar in the window unless the bus has
    // answered by then that the desktop has a global menu; without any answer,
    // gives Qt's accessibility bridge an accessibility bus that fails at once.
    void decide(std::chrono::milliseconds limit);

    // A bus answers within milliseconds; this leaves room for a busy machine.
    static constexpr std::chrono::milliseconds kLimit{300};

    struct Answer;

private:
    std::shared_ptr<Answer> m_answer;  // shared with the thread, which may outlive this
    std::chrono::steady_clock::time_point m_began;
};

} // namespace kinoru
