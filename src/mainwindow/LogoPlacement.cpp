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

bool LogoPlacement::eventFilter(QObject* /*watched*/, QEvent* event)
{
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        clip();
    return false;
}

void LogoPlacement::stack()
{
    // The logo stands above the player until a video picture or a message is shown.
    if (playerShows())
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
    const QRect shown = playerShows() ? QRect() : m_logo.geometry().intersected(m_player.geometry());
    // An empty region would lift the mask; a point outside the logo hides it all.
    m_logo.setMask(shown.isEmpty() ? QRegion(-1, -1, 1, 1) : QRegion(shown.translated(-m_logo.pos())));
}

} // namespace kinoru
