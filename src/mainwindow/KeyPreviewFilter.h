#pragma once
// The window's key preview, application-wide: the window sees every key pressed
// in it before the control with the focus does (keyDown, once per press), and a
// menu shortcut acts as its entry whatever control has the focus. After keyDown,
// the key table (KeyTable.h) decides the player's, the media and the list's keys:
// a key it takes runs its operation (keyCommand) and goes no further.
#include "Commands.h"
#include "KeyTable.h"

#include <QKeySequence>
#include <QList>
#include <QObject>

class QKeyEvent;
class QWidget;

namespace kinoru {

// Whether a key press seen by an application-wide filter at watched is where it
// first arrives in window: a key press travels from the focused control up to
// the window, and is looked at once.
bool isKeyFirstArrival(const QWidget& window, QObject* watched);

class KeyPreviewFilter : public QObject {
    Q_OBJECT
public:
    // Installs itself on the application; window is the one whose keys it
    // previews, list the playlist whose own keys the table names.
    KeyPreviewFilter(QWidget& window, const QWidget& list);
    ~KeyPreviewFilter() override;

    // The menu entries' shortcuts, which no control may take for itself.
    void setMenuShortcuts(QList<QKeySequence> shortcuts) { m_menuShortcuts = std::move(shortcuts); }

signals:
    // keyCode as the window system's virtual key (27 is Escape, 32 Space, 37 to
    // 40 the arrows, 13 Return, 46 Delete, letters and digits their upper-case
    // characters, 0 for any other key); shift as 1 Shift, 2 Ctrl, 4 Alt.
    void keyDown(qint16 keyCode, qint16 shift);
    // A key the key table took, after keyDown: its operation, and SeekBy's step.
    void keyCommand(kinoru::Operation operation, double seconds);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isInWindow(QObject* watched) const;
    KeyFocus focusNow() const;

    QWidget& m_window;
    const QWidget& m_list;
    QList<QKeySequence> m_menuShortcuts;
};

} // namespace kinoru
