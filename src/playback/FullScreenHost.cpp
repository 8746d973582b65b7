#include "FullScreenHost.h"

#include "PlayerControlsBar.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <algorithm>

namespace kinoru {

namespace {

// In full screen the controls go this long after the pointer last moved.
constexpr int kControlsRestMs = 2000;

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

FullScreenHost::FullScreenHost(QWidget& player, QWidget& picture, PlayerControlsBar& controls)
    : QObject(&player), m_player(player), m_picture(&picture), m_controls(&controls)
{
    m_controlsHideTimer.setSingleShot(true);
    m_controlsHideTimer.setInterval(kControlsRestMs);
    connect(&m_controlsHideTimer, &QTimer::timeout, this, &FullScreenHost::hideRestingControls);
    followPointer(&picture);
}

void FullScreenHost::enter()
{
    if (m_window)
        return;
    QWidget* host = m_player.window();
    if (m_restoring) {
        m_restoring->removeEventFilter(this);
        m_restoring = nullptr;
    }
    m_window = host;
    m_windowStates = host->windowState();
    m_windowGeometry = host->geometry();
    // Staying inside the same top-level window keeps libmpv's render context and its picture.
    if (m_picture && host != &m_player)
        m_picture->setParent(host);
    if (m_controls && host != &m_player)
        m_controls->setParent(host);
    place();
    if (m_picture) {
        m_picture->show();
        m_picture->raise();
    }
    // The controls, and the pointer with them, stay out of the picture until the pointer moves.
    if (m_controls)
        m_controls->hide();
    if (m_picture)
        m_picture->setCursor(Qt::BlankCursor);
    host->installEventFilter(this);
    // Whether a window manager or compositor places the window, and so acts on
    // its states: on X11 it frames the window. A geometry set while it holds
    // the window in full screen takes the window out of it (icewm).
    m_managed = onWayland() || host->frameGeometry() != host->geometry();
    // The manager's own full-screen state (_NET_WM_STATE_FULLSCREEN on X11):
    // panels and taskbars stay below it.
    host->setWindowState((m_windowStates & ~Qt::WindowMinimized) | Qt::WindowFullScreen);
    // Without a manager nobody acts on the state: the screen's geometry makes
    // it so all the same.
    QScreen* screen = host->screen();
    if (!m_managed && screen)
        host->setGeometry(screen->geometry());
    host->show();
}

void FullScreenHost::leave()
{
    if (!m_window)
        return;
    QWidget* host = m_window;
    m_window = nullptr;
    host->removeEventFilter(this);
    host->setWindowState(m_windowStates);
    const bool windowed = !(m_windowStates & (Qt::WindowMaximized | Qt::WindowFullScreen));
    if (!m_managed && windowed) {
        host->setGeometry(m_windowGeometry);
    } else if (windowed && onWayland()) {
        // The compositor has the window choose its size again (a configure of
        // no size), and Qt 6.4 answers with the size less its decorations. A
        // size set here would race that answer: it is set once the answer has
        // come, at the window's first resize out of full screen.
        m_restoring = host;
        host->installEventFilter(this);
    }
    m_controlsHideTimer.stop();
    showPointer();
    if (m_picture && host != &m_player)
        m_picture->setParent(&m_player);
    if (m_controls && host != &m_player)
        m_controls->setParent(&m_player);
    place();
    if (m_picture)
        m_picture->show();
    if (m_controls)
        m_controls->show();
}

void FullScreenHost::place()
{
    // Windowed, the controls take the bottom of the component and the picture
    // the rest; in full screen the picture fills the window and the controls lie
    // over its bottom.
    const int barHeight = m_controls ? m_controls->preferredHeight() : 0;
    const QRect area = m_window ? m_window->rect() : m_player.rect();
    const int pictureHeight = m_window ? area.height() : std::max(0, area.height() - barHeight);
    if (m_picture)
        m_picture->setGeometry(0, 0, area.width(), pictureHeight);
    if (m_controls) {
        const int top = std::max(0, area.height() - barHeight);
        m_controls->setGeometry(0, top, area.width(), area.height() - top);
    }
}

void FullScreenHost::followPointer(QWidget* widget)
{
    // Movement over the picture's area, without a button held, is reported to
    // eventFilter: in full screen it brings the controls back.
    QList<QWidget*> widgets = widget->findChildren<QWidget*>();
    widgets.append(widget);
    for (QWidget* w : widgets) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
}

void FullScreenHost::showControlsForAWhile()
{
    if (!m_window || !m_controls)
        return;
    if (!m_controls->isVisible()) {
        m_controls->show();
        m_controls->raise();
    }
    showPointer();
    m_controlsHideTimer.start();
}

void FullScreenHost::hideRestingControls()
{
    if (!m_window || !m_controls)
        return;
    // Kept while the pointer is on the controls or a button is held (a drag of a slider).
    const bool inUse = m_controls->rect().contains(m_controls->mapFromGlobal(QCursor::pos()))
        || QGuiApplication::mouseButtons() != Qt::NoButton;
    if (inUse) {
        m_controlsHideTimer.start();
        return;
    }
    m_controls->hide();
    // The pointer goes with the bar, as it comes back with it.
    if (m_picture)
        m_picture->setCursor(Qt::BlankCursor);
}

void FullScreenHost::showPointer()
{
    if (m_picture)
        m_picture->unsetCursor();
}

void FullScreenHost::keepOnTop()
{
    if (!m_window)
        return;
    if (m_picture)
        m_picture->raise();
    if (m_controls)
        m_controls->raise();
}

bool FullScreenHost::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == m_restoring && !m_restoring->isFullScreen()) {
        QWidget* window = m_restoring;
        m_restoring = nullptr;
        window->removeEventFilter(this);
        if (window->size() != m_windowGeometry.size())
            window->resize(m_windowGeometry.size());
    } else if (event->type() == QEvent::MouseMove && watched != m_window && watched != m_restoring) {
        showControlsForAWhile();
        // Reported only because followPointer asked for it: nobody else expects it.
        if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton)
            return true;
    } else if (event->type() == QEvent::Resize && watched == m_window) {
        place();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kinoru
