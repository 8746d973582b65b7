#include "MediaPlayerWidget.h"

#include "MpvRenderView.h"
#include "PlayerControlsBar.h"
#include "PlayerControlsPresenter.h"
#include "common/KinoruError.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace kinoru {

namespace {

// In full screen the controls go this long after the pointer last moved.
constexpr int kControlsRestMs = 2000;

void paintBlack(QWidget* w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, Qt::white);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace

MediaPlayerWidget::MediaPlayerWidget(QWidget* parent, MpvApiSource api) : QWidget(parent), m_engine(std::move(api))
{
    // The idle picture and the place for messages; libmpv and OpenGL wait for the first file.
    paintBlack(this);
    m_surface = new QWidget(this);
    paintBlack(m_surface);
    m_surface->setFocusPolicy(Qt::NoFocus);
    m_surface->installEventFilter(this);
    m_message = new QLabel(m_surface);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->hide();

    m_controls = new PlayerControlsBar(this);
    new PlayerControlsPresenter(m_engine, *m_controls);
    m_controlsHideTimer.setSingleShot(true);
    m_controlsHideTimer.setInterval(kControlsRestMs);
    connect(&m_controlsHideTimer, &QTimer::timeout, this, &MediaPlayerWidget::hideRestingControls);
    followPointer(m_surface);

    connect(&m_engine, &PlaybackEngine::sessionStarted, this, &MediaPlayerWidget::onSessionStarted);
    connect(&m_engine, &PlaybackEngine::messageShown, this, &MediaPlayerWidget::showMessage);
    connect(&m_engine, &PlaybackEngine::messageCleared, this, &MediaPlayerWidget::clearMessage);
    connect(&m_engine, &PlaybackEngine::videoShownChanged, this, &MediaPlayerWidget::onVideoShownChanged);
    connect(&m_engine, &PlaybackEngine::videoPlayingChanged, this, &MediaPlayerWidget::videoPlayingChanged);
    connect(&m_engine, &PlaybackEngine::endReached, this, &MediaPlayerWidget::endReached);
    connect(&m_engine, &PlaybackEngine::firstFrameDrawn, this, &MediaPlayerWidget::firstFrameDrawn);
    connect(&m_engine, &PlaybackEngine::failed, this, &MediaPlayerWidget::failed);
}

MediaPlayerWidget::~MediaPlayerWidget()
{
    // The render view frees its render context before the libmpv handle goes
    // with the engine. The surface and the controls may already be gone with the
    // top-level window they were moved to.
    // Freeing the render context while a file plays would wait for libmpv's
    // picture output, which may wait for a frame to be taken: stopped first,
    // with frames taken meanwhile, it goes at once.
    if (m_view)
        m_engine.shutDown([this] { m_view->takePendingFrame(); }, 300);
    delete m_controls;
    delete m_surface;
}

void MediaPlayerWidget::onSessionStarted()
{
    m_view = new MpvRenderView(m_engine.handle(), m_surface);
    m_view->setGeometry(m_surface->rect());
    followPointer(m_view);
    connect(m_view, &MpvRenderView::ready, this, [this] {
        showPicture();
        m_engine.drawingReady();
    });
    connect(m_view, &MpvRenderView::renderFailed, this, &MediaPlayerWidget::showMessage);
    connect(m_view, &MpvRenderView::frameDrawn, &m_engine, &PlaybackEngine::frameDrawn);
    applyScaling();
    // Shown now, so the GL context and libmpv's render context exist before the first load.
    m_view->show();
}

void MediaPlayerWidget::setFileName(const QString& path)
{
    m_engine.give(path);
}

void MediaPlayerWidget::play()
{
    m_engine.play();
}

void MediaPlayerWidget::stop()
{
    m_engine.stop();
}

void MediaPlayerWidget::close()
{
    m_engine.close();
}

void MediaPlayerWidget::cueNext(const QString& path)
{
    m_engine.cueNext(path);
}

qint32 MediaPlayerWidget::displaySize() const
{
    return m_displaySize;
}

void MediaPlayerWidget::setDisplaySize(qint32 size)
{
    if (size < kSize100 || size > kSizeFullScreen)
        throw KinoruError(QStringLiteral("表示サイズ %1 はありません (0 から 3 までです)。").arg(size));
    m_displaySize = size;
    if (size == kSizeFullScreen)
        enterFullScreen();
    else
        leaveFullScreen();
    applyScaling();
}

void MediaPlayerWidget::applyScaling()
{
    const bool fullScreen = m_displaySize == kSizeFullScreen;
    // Unscaled, libmpv draws one source pixel to one device pixel, centred;
    // video-zoom is the log2 of the scale on top of that.
    double factor = 1.0;
    if (m_displaySize == kSize50)
        factor = 0.5;
    else if (m_displaySize == kSize200)
        factor = 2.0;
    const double ratio = m_view ? m_view->devicePixelRatioF() : devicePixelRatioF();
    m_engine.setScaling(!fullScreen, fullScreen ? 0.0 : std::log2(factor * ratio));
}

void MediaPlayerWidget::enterFullScreen()
{
    if (m_fullScreenHost)
        return;
    QWidget* host = window();
    m_fullScreenHost = host;
    m_hostStates = host->windowState();
    m_hostGeometry = host->geometry();
    // Staying inside the same top-level window keeps the GL context, and with it libmpv's picture.
    if (m_surface && host != this)
        m_surface->setParent(host);
    if (m_controls && host != this)
        m_controls->setParent(host);
    placeControls();
    if (m_surface) {
        m_surface->show();
        m_surface->raise();
    }
    // The controls stay out of the picture until the pointer moves.
    if (m_controls)
        m_controls->hide();
    host->installEventFilter(this);
    QScreen* screen = host->screen();
    host->setWindowState((m_hostStates & ~Qt::WindowMinimized) | Qt::WindowFullScreen);
    // Without a window manager nobody acts on the full-screen state; the
    // geometry makes it so all the same, and matches what a manager would set.
    if (screen)
        host->setGeometry(screen->geometry());
    host->show();
}

void MediaPlayerWidget::leaveFullScreen()
{
    if (!m_fullScreenHost)
        return;
    QWidget* host = m_fullScreenHost;
    m_fullScreenHost = nullptr;
    host->removeEventFilter(this);
    host->setWindowState(m_hostStates);
    if (!(m_hostStates & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        host->setGeometry(m_hostGeometry);
    m_controlsHideTimer.stop();
    if (m_surface && host != this)
        m_surface->setParent(this);
    if (m_controls && host != this)
        m_controls->setParent(this);
    placeControls();
    if (m_surface)
        m_surface->show();
    if (m_controls)
        m_controls->show();
}

void MediaPlayerWidget::placeControls()
{
    // Windowed, the controls take the bottom of the component and the picture
    // the rest; in full screen the picture fills the window and the controls lie
    // over its bottom.
    const int barHeight = m_controls ? m_controls->preferredHeight() : 0;
    const QRect area = m_fullScreenHost ? m_fullScreenHost->rect() : rect();
    const int pictureHeight = m_fullScreenHost ? area.height() : std::max(0, area.height() - barHeight);
    if (m_surface)
        m_surface->setGeometry(0, 0, area.width(), pictureHeight);
    if (m_controls) {
        const int top = std::max(0, area.height() - barHeight);
        m_controls->setGeometry(0, top, area.width(), area.height() - top);
    }
}

void MediaPlayerWidget::followPointer(QWidget* widget)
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

void MediaPlayerWidget::showControlsForAWhile()
{
    if (!m_fullScreenHost || !m_controls)
        return;
    if (!m_controls->isVisible()) {
        m_controls->show();
        m_controls->raise();
    }
    m_controlsHideTimer.start();
}

void MediaPlayerWidget::hideRestingControls()
{
    if (!m_fullScreenHost || !m_controls)
        return;
    // Kept while the pointer is on the controls or a button is held (a drag of a slider).
    const bool inUse = m_controls->rect().contains(m_controls->mapFromGlobal(QCursor::pos()))
        || QGuiApplication::mouseButtons() != Qt::NoButton;
    if (inUse)
        m_controlsHideTimer.start();
    else
        m_controls->hide();
}

bool MediaPlayerWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove && watched != m_fullScreenHost) {
        showControlsForAWhile();
        // Reported only because followPointer asked for it: nobody else expects it.
        if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton)
            return true;
    } else if (event->type() == QEvent::Resize) {
        if (watched == m_fullScreenHost)
            placeControls();
        else if (watched == m_surface) {
            if (m_view)
                m_view->setGeometry(m_surface->rect());
            m_message->setGeometry(m_surface->rect());
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MediaPlayerWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_fullScreenHost)
        placeControls();
}

QString MediaPlayerWidget::text() const
{
    return {};
}

void MediaPlayerWidget::setEndOfMediaHandler(EndOfMediaHandler handler)
{
    m_engine.setEndOfMediaHandler(std::move(handler));
}

double MediaPlayerWidget::position() const
{
    return m_engine.position();
}

QString MediaPlayerWidget::messageText() const
{
    return m_message && m_message->isVisible() ? m_message->text() : QString();
}

void MediaPlayerWidget::showMessage(const QString& text)
{
    if (!m_message)
        return;
    const bool wasShown = !m_message->isHidden();
    m_message->setText(text);
    m_message->show();
    m_message->raise();
    // The picture's native window would cover the message; no picture plays while one shows.
    showPicture();
    if (!wasShown)
        emit messageShownChanged(true);
}

void MediaPlayerWidget::clearMessage()
{
    if (!m_message || m_message->isHidden())
        return;
    m_message->hide();
    showPicture();
    emit messageShownChanged(false);
}

void MediaPlayerWidget::showPicture()
{
    if (!m_view || !m_message)
        return;
    // libmpv's native window stands above every widget in its place, the host's
    // logo included: it is in sight only while it has a video picture to show
    // and no message, and until libmpv can draw there (it needs a window shown).
    const bool wanted = m_message->isHidden() && (m_engine.isVideoShown() || !m_view->isReady());
    m_view->setVisible(wanted);
}

void MediaPlayerWidget::onVideoShownChanged(bool shown)
{
    if (m_view)
        m_view->setShowingVideo(shown);
    showPicture();
    emit videoShownChanged(shown);
    // The host may restack its own widgets on this; full screen stays on top.
    if (m_fullScreenHost && m_surface)
        m_surface->raise();
    if (m_fullScreenHost && m_controls)
        m_controls->raise();
}

MpvRenderView* MediaPlayerWidget::renderView() const
{
    return m_view;
}

mpv_handle* MediaPlayerWidget::mpvHandle() const
{
    return m_engine.handle();
}

PlayerControlsBar* MediaPlayerWidget::controlsBar() const
{
    return m_controls;
}

} // namespace kinoru
