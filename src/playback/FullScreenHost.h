#pragma once
// Full screen for the player: the picture's area and the controls bar move onto
// the player's top-level window, which goes full screen; leaving puts them back
// into the player and gives the window its states and geometry again. Staying
// inside the same top-level window keeps the GL context, and with it libmpv's
// picture. In full screen the bar lies over the bottom of the picture and shows
// only while the pointer moves; the pointer hides and shows with it. It also
// lays the two out, windowed or not.
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

namespace kinoru {

class PlayerControlsBar;

class FullScreenHost : public QObject {
    Q_OBJECT
public:
    // picture and controls are children of player while windowed; either may go
    // with the top-level window they were moved to.
    FullScreenHost(QWidget& player, QWidget& picture, PlayerControlsBar& controls);

    void enter();
    void leave();
    bool isActive() const { return m_window != nullptr; }

    // Windowed, the controls take the bottom of the player and the picture the
    // rest; in full screen the picture fills the window and the controls lie
    // over its bottom.
    void place();
    // Keeps the picture and the controls above the window's own widgets, which
    // the window may restack (it does for its logo).
    void keepOnTop();
    // Movement over this widget and its children, without a button held, brings
    // the controls back in full screen.
    void followPointer(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showControlsForAWhile();
    void hideRestingControls();
    void showPointer();

    QWidget& m_player;
    QPointer<QWidget> m_picture;
    QPointer<PlayerControlsBar> m_controls;
    QTimer m_controlsHideTimer;
    // The top-level window while in full screen, and what it was before.
    QPointer<QWidget> m_window;
    Qt::WindowStates m_windowStates;
    QRect m_windowGeometry;
    // A window manager or compositor acts on the window's states.
    bool m_managed = false;
    // The window just out of full screen on Wayland, until it has its size again.
    QPointer<QWidget> m_restoring;
};

} // namespace kinoru
