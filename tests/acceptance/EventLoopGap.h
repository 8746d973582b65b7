#pragma once
// The window's answer time as the budget tests measure it: the longest the
// event loop has gone without turning, watched by a timer that fires at every
// turn. A test's own call that blocks the loop is left out with skip().
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>

namespace kinoru::test {

class EventLoopGap {
public:
    EventLoopGap()
    {
        m_sinceTurn.start();
        QObject::connect(&m_turns, &QTimer::timeout, [this] { m_longest = std::max(m_longest, m_sinceTurn.restart()); });
        m_turns.start(0);
    }
    // Measures afresh from now.
    void reset()
    {
        m_longest = 0;
        m_sinceTurn.restart();
    }
    // The loop was held by the test itself until now.
    void skip() { m_sinceTurn.restart(); }
    qint64 longestMs() const { return std::max(m_longest, m_sinceTurn.elapsed()); }

private:
    QTimer m_turns;
    QElapsedTimer m_sinceTurn;
    qint64 m_longest = 0;
};

} // namespace kinoru::test
