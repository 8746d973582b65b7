#pragma once
// Where the logo shows: it keeps its own size, centred on the player, but shows
// only inside the player's area, and only while the player shows neither a video
// picture nor a message. It follows the logo's and the player's moves and sizes.
#include <QObject>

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stack();
    void clip();
    bool playerShows() const { return m_videoShown || m_messageShown; }

    QWidget& m_logo;
    QWidget& m_player;
    bool m_videoShown = false;
    bool m_messageShown = false;
};

} // namespace kinoru
