#pragma once
// The playlist's own keys: Delete removes the selected entry, Return (or Enter)
// plays it; with any modifier but the keypad's they are left to the list.
#include <QObject>

namespace kinoru {

class ListKeysFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void removePressed();
    void playPressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace kinoru
