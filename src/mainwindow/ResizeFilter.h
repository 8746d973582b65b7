#pragma once
// Calls its function whenever the widget it watches changes size: the docked
// bars follow the client area.
#include <QObject>
#include <functional>

namespace kinoru {

class ResizeFilter : public QObject {
    Q_OBJECT
public:
    explicit ResizeFilter(std::function<void()> resized, QObject* parent = nullptr)
        : QObject(parent), m_resized(std::move(resized))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_resized;
};

} // namespace kinoru
