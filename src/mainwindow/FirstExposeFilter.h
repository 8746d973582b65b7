#pragma once
// Calls its function once, when the window it watches is first exposed: after
// the window system has mapped it and before its first frame is painted. Work
// that the first frame needs but the map does not waits until then.
#include <QObject>
#include <functional>

namespace kinoru {

class FirstExposeFilter : public QObject {
    Q_OBJECT
public:
    explicit FirstExposeFilter(std::function<void()> exposed, QObject* parent = nullptr)
        : QObject(parent), m_exposed(std::move(exposed))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_exposed;
};

} // namespace kinoru
