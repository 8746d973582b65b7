#pragma once
// Tells of a double-click on a widget (the list's viewport: the press before it
// has already selected the line), unless it is one that belongs to another
// control there (the splitter's grab margin). The widget still handles the click itself.
#include <QObject>

#include <functional>

class QMouseEvent;

namespace kinoru {

class DoubleClickFilter : public QObject {
    Q_OBJECT
public:
    using BelongsElsewhere = std::function<bool(const QMouseEvent&)>;
    explicit DoubleClickFilter(BelongsElsewhere belongsElsewhere = {}) : m_belongsElsewhere(std::move(belongsElsewhere)) {}

signals:
    void doubleClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BelongsElsewhere m_belongsElsewhere;
};

} // namespace kinoru
