#include "MediaPlayerWidget.h"

#include "FullScreenHost.h"
#include "MpvRenderView.h"
#include "ClockText.h"
#include "PictureMenu.h"
#include "PictureMouseFilter.h"
#include "PictureOsd.h"
#include "engine/PlaybackSpeeds.h"
#include "PlayerControlsBar.h"
#include "PlayerControlsPresenter.h"
#include "common/KinoruError.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace kinoru {

namespace {

void paintBlack(QWidget* w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, Qt::white);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace

double pictureScale(qint32 displaySize, QSize video, QSize area, double deviceRatio)
{
    double scale = deviceRatio;
    if (displaySize == kSize50)
        scale *= 0.5;
    else if (displaySize == kSize200)
        scale *= 2.0;
    // A picture larger than the area at that size is shrunk to fit it whole.
    if (!video.isEmpty() && !area.isEmpty())
        scale = std::min({scale, double(area.width()) / video.width(), double(area.height()) / video.height()});
    return scale;
}

MediaPlayerWidget::MediaPlayerWidget(QWidget* parent, MpvApiSource api, MetafileLoad::Reader metafileReader)
    : QWidget(parent), m_engine(std::move(api), nullptr, std::move(metafileReader))
{
    m_engine.setSoundIcon(QGuiApplication::desktopFileName());
    // The idle picture and the place for messages; libmpv waits for the first file.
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
    m_fullScreen = new FullScreenHost(*this, *m_surface, *m_controls);
    // A double-click on the picture is the window's to answer; the wheel over it
    // moves the controls' volume.
    m_pictureMouse = new PictureMouseFilter(this);
    m_pictureMouse->watch(m_surface);
    connect(m_pictureMouse, &PictureMouseFilter::doubleClicked, this, &MediaPlayerWidget::pictureDoubleClicked);
    connect(m_pictureMouse, &PictureMouseFilter::wheelTurned, m_controls, &PlayerControlsBar::stepVolume);
    connect(m_pictureMouse, &PictureMouseFilter::contextMenuAsked, this, &MediaPlayerWidget::openPictureMenu);

    // The picture's menu, and what the volume, mute, seeks, tracks and speed
    // have just done, said over the picture.
    m_menu = new PictureMenu(this);
    connect(m_menu, &PictureMenu::audioTrackChosen, this, &MediaPlayerWidget::chooseAudioTrack);
    connect(m_menu, &PictureMenu::subtitleTrackChosen, this, &MediaPlayerWidget::chooseSubtitleTrack);
    connect(m_menu, &PictureMenu::speedChosen, this, &MediaPlayerWidget::chooseSpeed);
    connect(m_menu, &PictureMenu::fullScreenToggled, this, &MediaPlayerWidget::fullScreenToggleRequested);
    // Once the menu has gone: the dialog is a loop of its own.
    connect(m_menu, &PictureMenu::subtitleFileAsked, this, &MediaPlayerWidget::askForSubtitleFile, Qt::QueuedConnection);
    m_osd = new PictureOsd(m_surface);
    connect(m_controls, &PlayerControlsBar::volumeChanged, this, &MediaPlayerWidget::sayVolume);
    connect(m_controls, &PlayerControlsBar::muteToggled, this, [this](bool muted) {
        m_osd->flash(muted ? QStringLiteral("消音") : QStringLiteral("消音を解除"));
    });
    connect(m_controls, &PlayerControlsBar::seekRequested, this, &MediaPlayerWidget::saySeek);
    connect(&m_engine, &PlaybackEngine::positionChanged, this, [this](double seconds) { m_lastPosition = seconds; });
    connect(&m_engine, &PlaybackEngine::durationChanged, this, [this](double seconds) { m_duration = seconds; });
    connect(&m_engine, &PlaybackEngine::controlsChanged, this, [this](PlaybackEngine::ControlsState state) {
        if (state == PlaybackEngine::ControlsState::Closed)
            m_lastPosition = m_duration = 0;
    });
    connect(&m_engine, &PlaybackEngine::subtitleFileFailed, this, [this](const QString& path) {
        m_osd->flash(QStringLiteral("字幕ファイル「%1」を読み込めませんでした").arg(QFileInfo(path).fileName()));
    });

    connect(&m_engine, &PlaybackEngine::sessionStarted, this, &MediaPlayerWidget::onSessionStarted);
    connect(&m_engine, &PlaybackEngine::messageShown, this, &MediaPlayerWidget::showMessage);
    connect(&m_engine, &PlaybackEngine::noticeShown, this, &MediaPlayerWidget::showNotice);
    connect(&m_engine, &PlaybackEngine::messageCleared, this, &MediaPlayerWidget::clearMessage);
    connect(&m_engine, &PlaybackEngine::released, this, &MediaPlayerWidget::closed);
    connect(&m_engine, &PlaybackEngine::videoShownChanged, this, &MediaPlayerWidget::onVideoShownChanged);
    connect(&m_engine, &PlaybackEngine::videoSizeChanged, this, &MediaPlayerWidget::applyScaling);
    connect(&m_engine, &PlaybackEngine::videoSizeChanged, this, &MediaPlayerWidget::askForPictureArea);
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
    m_fullScreen->followPointer(m_view);
    m_pictureMouse->watch(m_view);
    connect(m_view, &MpvRenderView::ready, this, [this] {
        showPicture();
        m_engine.drawingReady();
    });
    connect(m_view, &MpvRenderView::renderFailed, this, &MediaPlayerWidget::showMessage);
    connect(m_view, &MpvRenderView::frameDrawn, &m_engine, &PlaybackEngine::frameDrawn);
    applyScaling();
    // Shown now, so libmpv's render context exists before the first load.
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

void MediaPlayerWidget::seekBy(double seconds)
{
    if (m_engine.controlsState() != PlaybackEngine::ControlsState::Open)
        return;
    m_engine.seekBy(seconds);
    double target = m_lastPosition + seconds;
    if (m_duration > 0)
        target = std::min(target, m_duration);
    m_lastPosition = std::max(0.0, target);  // steps in quick succession add up
    saySeek(m_lastPosition);
}

QString MediaPlayerWidget::trackFeedback(MediaTrack::Kind kind, qint64 id) const
{
    const QString what = kind == MediaTrack::Kind::Audio ? QStringLiteral("音声") : QStringLiteral("字幕");
    if (id <= 0)
        return what + QStringLiteral(": オフ");
    for (const MediaTrack& track : m_engine.tracks()) {
        if (track.kind == kind && track.id == id)
            return what + QStringLiteral(": ") + trackLabel(track);
    }
    return what + QStringLiteral(": トラック %1").arg(id);
}

void MediaPlayerWidget::chooseAudioTrack(qint64 id)
{
    if (!m_engine.holdsFile())
        return;
    m_engine.selectAudioTrack(id);
    m_osd->flash(trackFeedback(MediaTrack::Kind::Audio, id));
}

void MediaPlayerWidget::chooseSubtitleTrack(qint64 id)
{
    if (!m_engine.holdsFile())
        return;
    m_engine.selectSubtitleTrack(id);
    m_osd->flash(trackFeedback(MediaTrack::Kind::Subtitle, id));
}

void MediaPlayerWidget::cycleAudioTrack()
{
    cycleTrack(MediaTrack::Kind::Audio);
}

void MediaPlayerWidget::cycleSubtitleTrack()
{
    cycleTrack(MediaTrack::Kind::Subtitle);
}

void MediaPlayerWidget::cycleTrack(MediaTrack::Kind kind)
{
    if (!m_engine.holdsFile())
        return;
    if (tracksOfKind(m_engine.tracks(), kind).isEmpty()) {
        const QString what = kind == MediaTrack::Kind::Audio ? QStringLiteral("音声") : QStringLiteral("字幕");
        m_osd->flash(what + QStringLiteral(": なし"));
        return;
    }
    const qint64 next = nextTrackId(m_engine.tracks(), kind);
    if (kind == MediaTrack::Kind::Audio)
        chooseAudioTrack(next);
    else
        chooseSubtitleTrack(next);
}

void MediaPlayerWidget::loadSubtitleFile(const QString& path)
{
    if (!m_engine.holdsFile())
        return;
    m_engine.loadSubtitleFile(path);
    m_osd->flash(QStringLiteral("字幕: ") + QFileInfo(path).fileName());
}

void MediaPlayerWidget::askForSubtitleFile()
{
    // Qt's own dialog, as the window's open-file dialog is.
    const QString path = QFileDialog::getOpenFileName(
        window(), QStringLiteral("字幕ファイルを読み込む"), QFileInfo(m_engine.currentPath()).path(),
        QStringLiteral("字幕ファイル (*.srt *.ass *.ssa *.vtt *.sub *.idx *.sup *.smi)"), nullptr, QFileDialog::DontUseNativeDialog);
    if (!path.isEmpty())
        loadSubtitleFile(path);
}

void MediaPlayerWidget::chooseSpeed(double speed)
{
    m_engine.setSpeed(speed);
    m_osd->flash(QStringLiteral("再生速度: ") + speedText(std::clamp(speed, kSlowestSpeed, kFastestSpeed)));
}

void MediaPlayerWidget::stepSpeed(int steps)
{
    chooseSpeed(steppedSpeed(m_engine.speed(), steps));
}

void MediaPlayerWidget::takePictureMouseOver(QWidget* widget)
{
    m_pictureMouse->watch(widget);
}

void MediaPlayerWidget::openPictureMenu(QPoint at)
{
    PictureMenu::Contents contents;
    contents.tracks = m_engine.tracks();
    contents.speed = m_engine.speed();
    contents.fileOpen = m_engine.holdsFile();
    contents.fullScreen = m_fullScreen->isActive();
    m_menu->exec(contents, at, m_surface);
}

QString MediaPlayerWidget::feedbackText() const
{
    return m_osd ? m_osd->shownText() : QString();
}

void MediaPlayerWidget::sayVolume(int percent)
{
    m_osd->flash(QStringLiteral("音量: %1%").arg(percent));
}

void MediaPlayerWidget::saySeek(double target)
{
    const bool withHours = std::max(target, m_duration) >= kSecondsPerHour;
    QString text = clockText(std::max(0.0, target), withHours);
    if (m_duration > 0)
        text += QStringLiteral(" / ") + clockText(m_duration, withHours);
    m_osd->flash(text);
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
    const bool wasFullScreen = m_fullScreen->isActive();
    if (size == kSizeFullScreen)
        m_fullScreen->enter();
    else
        m_fullScreen->leave();
    applyScaling();
    if (m_fullScreen->isActive() != wasFullScreen)
        emit fullScreenChanged(m_fullScreen->isActive());
    // Back from full screen the window takes its own size again.
    if (!wasFullScreen)
        askForPictureArea();
}

void MediaPlayerWidget::askForPictureArea()
{
    const QSize video = m_engine.videoSize();
    if (m_displaySize == kSizeFullScreen || video.isEmpty())
        return;
    // One source pixel to one logical pixel at 100 %, as pictureScale draws it.
    const double factor = m_displaySize == kSize50 ? 0.5 : (m_displaySize == kSize200 ? 2.0 : 1.0);
    emit pictureAreaWanted(QSize(int(std::lround(video.width() * factor)), int(std::lround(video.height() * factor))));
}

QSize MediaPlayerWidget::pictureAreaSize() const
{
    if (m_fullScreen->isActive() || !m_surface)
        return size() - QSize(0, m_controls ? m_controls->preferredHeight() : 0);
    return m_surface->size();
}

void MediaPlayerWidget::applyScaling()
{
    if (m_displaySize == kSizeFullScreen) {
        // Fitted to the screen, keeping the aspect.
        m_engine.setScaling(false, 0.0);
        return;
    }
    const double ratio = m_view ? m_view->devicePixelRatioF() : devicePixelRatioF();
    const QSize area = m_surface ? m_surface->size() : size();
    m_engine.setScaling(true, std::log2(pictureScale(m_displaySize, m_engine.videoSize(), area * ratio, ratio)));
}

bool MediaPlayerWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == m_surface) {
        if (m_view)
            m_view->setGeometry(m_surface->rect());
        m_message->setGeometry(m_surface->rect());
        applyScaling();
    }
    return QWidget::eventFilter(watched, event);
}

void MediaPlayerWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_fullScreen && !m_fullScreen->isActive())
        m_fullScreen->place();
}

QString MediaPlayerWidget::text() const
{
    return {};
}

void MediaPlayerWidget::setEndOfMediaHandler(EndOfMediaHandler handler)
{
    m_engine.setEndOfMediaHandler(std::move(handler));
}

QString MediaPlayerWidget::messageText() const
{
    return m_message && m_message->isVisible() && !m_notice ? m_message->text() : QString();
}

QString MediaPlayerWidget::noticeText() const
{
    return m_message && m_message->isVisible() && m_notice ? m_message->text() : QString();
}

void MediaPlayerWidget::showNotice(const QString& text)
{
    // In the message's place and as it shows; a message that follows replaces it.
    showMessage(text);
    m_notice = true;
}

void MediaPlayerWidget::showMessage(const QString& text)
{
    if (!m_message)
        return;
    m_notice = false;
    const bool wasShown = !m_message->isHidden();
    m_message->setText(text);
    m_message->show();
    m_message->raise();
    // No picture plays while a message shows.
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
    // The picture covers the host's logo: it is in sight only while it has a
    // video picture to show and no message, and until libmpv can draw there
    // (its render context is made once the view is shown).
    const bool wanted = m_message->isHidden() && (m_engine.isVideoShown() || !m_view->isReady());
    m_view->setVisible(wanted);
}

void MediaPlayerWidget::onVideoShownChanged(bool shown)
{
    if (m_view)
        m_view->setShowingVideo(shown);
    showPicture();
    // Full screen keeps the picture above the window's widgets; the host
    // restacks its own on the signal, its logo above the picture when it shows.
    m_fullScreen->keepOnTop();
    emit videoShownChanged(shown);
}

MpvRenderView* MediaPlayerWidget::renderView() const
{
    return m_view;
}

PlayerControlsBar* MediaPlayerWidget::controlsBar() const
{
    return m_controls;
}

} // namespace kinoru
