#pragma once
// Tells of the mouse on the picture: a double-click with the left button, the
// wheel turned by whole notches (upwards positive), and a right-click (the
// window system's context-menu request, at its global point). Installed on the
// picture's area and every widget in it; what it tells it takes for itself.
#include <QObject>
#include <QPoint>

namespace kinoru {

class PictureMouseFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Installs the filter on widget and on every widget in it now.
    void watch(QObject* widget);

signals:
    void doubleClicked();
    void wheelTurned(int notches);
    void contextMenuAsked(QPoint global);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_wheelRest = 0;  // eighths of a degree short of a notch (fine-grained wheels, touchpads)
};

} // namespace kinoru
