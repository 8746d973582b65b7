#pragma once
// Tells of a double-click on a widget (the list's viewport: the press before it
// has already selected the line). The widget still handles the click itself.
#include <QObject>

namespace kinoru {

class DoubleClickFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void doubleClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace kinoru
