#pragma once
// Where the logo shows: it keeps its own size, centred on the player, but shows
// only inside the player's area, and only while the player shows neither a video
// picture nor a message. It follows the logo's and the player's moves and sizes.
// While the player fills the screen, the logo stands centred over its picture,
// on the top-level window, and goes back to its place when the player leaves.
#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;

namespace kinoru {

class LogoPlacement : public QObject {
    Q_OBJECT
public:
    // Watches both widgets, which must outlive it.
    LogoPlacement(QWidget& logo, QWidget& player, QObject* parent = nullptr);

    // What the player's area shows, as the player says.
    void setVideoShown(bool shown);
    void setMessageShown(bool shown);
    // The player enters or leaves full screen.
    void setFullScreen(bool fullScreen);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stack();
    void clip();
    void centreOnWindow();
    bool playerShows() const { return m_videoShown || m_messageShown; }

    QWidget& m_logo;
    QWidget& m_player;
    bool m_videoShown = false;
    bool m_messageShown = false;
    // In full screen: the window the logo stands on, and where it came from.
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_home;
    QRect m_homeGeometry;  // where the window's layout last placed it
    QRect m_centred;       // where it stands in full screen
};

} // namespace kinoru
