#include "LogoPlacement.h"

#include <QEvent>
#include <QRegion>
#include <QWidget>

namespace kinoru {

LogoPlacement::LogoPlacement(QWidget& logo, QWidget& player, QObject* parent)
    : QObject(parent), m_logo(logo), m_player(player)
{
    m_logo.installEventFilter(this);
    m_player.installEventFilter(this);
    stack();
}

void LogoPlacement::setVideoShown(bool shown)
{
    m_videoShown = shown;
    stack();
}

void LogoPlacement::setMessageShown(bool shown)
{
    m_messageShown = shown;
    stack();
}

void LogoPlacement::setFullScreen(bool fullScreen)
{
    if (fullScreen == (m_window != nullptr))
        return;
    if (fullScreen) {
        // The player's picture moves onto the top-level window and covers it
        // all; the logo goes there too, to stand above it.
        m_window = m_player.window();
        m_home = m_logo.parentWidget();
        m_homeGeometry = m_logo.geometry();
        if (m_window != m_home)
            m_logo.setParent(m_window);
        m_window->installEventFilter(this);
        centreOnWindow();
        m_logo.show();
    } else {
        m_window->removeEventFilter(this);
        m_window = nullptr;
        if (m_home && m_logo.parentWidget() != m_home)
            m_logo.setParent(m_home);
        m_logo.setGeometry(m_homeGeometry);
        m_logo.show();
    }
    stack();
}

bool LogoPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Move && event->type() != QEvent::Resize)
        return false;
    // In full screen the window's layout goes on placing the logo as it would
    // stand windowed: that place is kept for the return, and the logo stays centred.
    if (m_window && (watched == m_window || watched == &m_logo)) {
        if (watched == &m_logo && m_logo.geometry() != m_centred)
            m_homeGeometry = m_logo.geometry();
        centreOnWindow();
    }
    clip();
    return false;
}

void LogoPlacement::centreOnWindow()
{
    m_centred = QRect(QPoint(), m_homeGeometry.size());
    m_centred.moveCenter(m_window->rect().center());
    if (m_logo.geometry() != m_centred)
        m_logo.setGeometry(m_centred);
}

void LogoPlacement::stack()
{
    // The logo stands above the player until a video picture or a message is shown.
    if (m_window) {
        if (!playerShows())
            m_logo.raise();
    } else if (playerShows())
        m_logo.stackUnder(&m_player);
    else
        m_player.stackUnder(&m_logo);
    clip();
}

void LogoPlacement::clip()
{
    // Where the player's area is narrower or lower than the logo, the list, the
    // splitter and the banner stay in sight and take their own presses. While the
    // player shows a picture or a message, none of the logo shows: the two are
    // native windows once libmpv draws, and a native window keeps its place in
    // the stack whatever the widgets' order says.
    const QRect area = m_window ? m_window->rect() : m_player.geometry();
    const QRect shown = playerShows() ? QRect() : m_logo.geometry().intersected(area);
    // An empty region would lift the mask; a point outside the logo hides it all.
    m_logo.setMask(shown.isEmpty() ? QRegion(-1, -1, 1, 1) : QRegion(shown.translated(-m_logo.pos())));
}

} // namespace kinoru
