#include "MediaPlayerWidget.h"

#include "ExternalFiles.h"
#include "MediaFileCheck.h"
#include "MidiStreamProtocol.h"
#include "MpvApi.h"
#include "MpvErrorText.h"
#include "MpvNames.h"
#include "MpvRenderView.h"
#include "MpvSession.h"
#include "PlayerControlsBar.h"
#include "common/KinoruError.h"
#include "media/MetafileReader.h"
#include "media/MidiFileReader.h"
#include "media/MidiPcmStream.h"
#include "platform/NativePath.h"

#include <QCursor>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace kinoru {

namespace {

constexpr quint64 kVideoOutReply = 1;
constexpr quint64 kTimePosReply = 2;
constexpr quint64 kDurationReply = 3;
constexpr quint64 kEofReachedReply = 4;
// A file at least this long that ends normally has played, even when it ended
// before a change of its time was reported (short files on a busy machine). Cut
// files that libmpv still opens report a few hundredths of a second.
constexpr double kShortestPlayable = 0.1;
// In full screen the controls go this long after the pointer last moved.
constexpr int kControlsRestMs = 2000;
// The position bar's reads while playing: four a second.
constexpr int kPositionReadMs = 250;
// Reply ids of the bar's reads: the generation above the two low bits, the property in them.
constexpr quint64 kReadPosition = 1;
constexpr quint64 kReadDuration = 2;
constexpr quint64 kReadSeekable = 3;

void paintBlack(QWidget* w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, Qt::white);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QString metafileFailureText(const QString& path)
{
    return QStringLiteral("「%1」には再生できる項目がありませんでした。").arg(QFileInfo(path).fileName());
}

// A metafile's entry may be a network address; everything else the player is
// given is a local file.
bool isNetworkAddress(const QString& target)
{
    return !target.startsWith(u'/') && target.contains(QLatin1String("://"));
}

// What libmpv's loadfile is given for a file: a MIDI song through the player's
// own stream protocol, a network address as it is, any other file by its path.
QByteArray engineTarget(const QString& target)
{
    if (isNetworkAddress(target))
        return target.toUtf8();
    if (isMidiFile(target))
        return midiStreamUri(target);
    return toNativePath(target);
}

// Throws KinoruError, in words for the user, for a local file libmpv must not
// be given: no readable regular file, or a MIDI song that cannot be synthesized.
void checkPlayableFile(const QString& path)
{
    checkMediaFile(path);
    if (isMidiFile(path))
        MidiPcmStream::checkPlayable(path);
}

} // namespace

MediaPlayerWidget::MediaPlayerWidget(QWidget* parent) : QWidget(parent)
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
    m_controlsHideTimer.setSingleShot(true);
    m_controlsHideTimer.setInterval(kControlsRestMs);
    connect(&m_controlsHideTimer, &QTimer::timeout, this, &MediaPlayerWidget::hideRestingControls);
    followPointer(m_surface);
    m_positionTimer.setInterval(kPositionReadMs);
    connect(&m_positionTimer, &QTimer::timeout, this, &MediaPlayerWidget::readPosition);
    connect(m_controls, &PlayerControlsBar::seekRequested, this, &MediaPlayerWidget::onSeekRequested);
    connect(m_controls, &PlayerControlsBar::volumeChanged, this, [this](int percent) {
        m_volume = percent;
        sendVolume();
    });
    connect(m_controls, &PlayerControlsBar::muteToggled, this, [this](bool muted) {
        m_muted = muted;
        sendVolume();
    });
}

MediaPlayerWidget::~MediaPlayerWidget()
{
    // The render view frees its render context before the libmpv handle goes.
    // The surface and the controls may already be gone with the top-level window they were moved to.
    delete m_controls;
    delete m_surface;
    m_session.reset();
}

void MediaPlayerWidget::ensureEngine()
{
    if (m_session)
        return;
    m_session = std::make_unique<MpvSession>([this](const mpv_event& e) { onMpvEvent(e); });
    try {
        registerMidiProtocol(m_session->handle());
    } catch (const KinoruError&) {
        m_session.reset();
        throw;
    }
    m_session->observe(mpv::kVideoOutParams, kVideoOutReply);
    m_session->observe(mpv::kTimePos, kTimePosReply);
    m_session->observe(mpv::kDuration, kDurationReply);
    m_session->observe(mpv::kEofReached, kEofReachedReply);

    m_view = new MpvRenderView(m_session->handle(), m_surface);
    m_view->setGeometry(m_surface->rect());
    followPointer(m_view);

    connect(m_view, &MpvRenderView::ready, this, [this] {
        showPicture();
        try {
            if (m_loadPending)
                startLoad();
        } catch (const KinoruError& e) {
            showMessage(e.message());
        }
    });
    connect(m_view, &MpvRenderView::renderFailed, this, &MediaPlayerWidget::showMessage);
    connect(m_view, &MpvRenderView::frameDrawn, this, [this] {
        if (m_awaitingFrame && m_loaded) {
            m_awaitingFrame = false;
            emit firstFrameDrawn();
        }
    });

    applyScaling();
    sendVolume();
    // Shown now, so the GL context and libmpv's render context exist before the first load.
    m_view->show();
}

void MediaPlayerWidget::setFileName(const QString& path)
{
    if (path.isEmpty()) {
        close();
        return;
    }
    try {
        checkMediaFile(path);
        if (isMidiFile(path))
            MidiPcmStream::checkPlayable(path);
    } catch (const KinoruError& e) {
        // The file before stops and the refusal shows where the picture would.
        close();
        showMessage(e.message());
        throw;
    }
    if (isMetafile(path)) {
        ensureEngine();
        clearMessage();
        openMetafile(path, true);
        return;
    }
    ensureEngine();
    clearMessage();
    m_metafilePath.clear();
    m_metafile.reset();
    beginFile(path, true);
}

void MediaPlayerWidget::beginFile(const QString& path, bool playWhenLoaded)
{
    m_path = path;
    m_state = MediaState::Playing;
    m_playWhenLoaded = playWhenLoaded;
    // Events of the file being replaced must no longer count.
    m_entryId = -1;
    m_awaitingEntry = false;
    m_loaded = false;
    if (!m_view->isReady())
        m_loadPending = true;
    else
        startLoad();
    updateVideoPlaying();
}

void MediaPlayerWidget::openMetafile(const QString& path, bool playWhenLoaded)
{
    m_metafilePath = path;
    m_metafile.reset();
    try {
        m_metafile.emplace(readMetafile(path));
    } catch (const KinoruError& e) {
        failMetafile(e.message());
        return;
    }
    if (!loadMetafileEntry(playWhenLoaded))
        failMetafile(metafileFailureText(path));
}

bool MediaPlayerWidget::loadMetafileEntry(bool playWhenLoaded)
{
    // Local entries that cannot play are passed over here, without libmpv; so is
    // a metafile named by another, which libmpv would expand on its own.
    for (; !m_metafile->isOver(); m_metafile->failed()) {
        const QString target = m_metafile->current();
        if (!isNetworkAddress(target)) {
            try {
                checkPlayableFile(target);
            } catch (const KinoruError&) {
                continue;
            }
            if (isMetafile(target))
                continue;
        }
        beginFile(target, playWhenLoaded);
        return true;
    }
    return false;
}

void MediaPlayerWidget::failMetafile(const QString& text)
{
    // One unplayable file by the metafile's own name: nothing of it stays in libmpv.
    m_metafile.reset();
    m_path = m_metafilePath;
    m_state = MediaState::Failed;
    m_entryId = -1;
    m_awaitingEntry = false;
    m_loaded = false;
    m_loadPending = false;
    m_session->commandAsync({mpv::kStop});
    showMessage(text);
    updateVideoShown();
    updateVideoPlaying();
    emit failed();
}

void MediaPlayerWidget::fail(const QString& text)
{
    m_state = MediaState::Failed;
    // A metafile's entry that fails is followed by its next one; the metafile
    // ends after its last, or fails when nothing of it played.
    if (m_metafile && !m_metafile->isOver()) {
        m_metafile->failed();
        if (loadMetafileEntry(true))
            return;
        if (m_metafile->playedAny()) {
            m_state = MediaState::Playing;
            onPlayedToEnd();
        } else {
            failMetafile(metafileFailureText(m_metafilePath));
        }
        return;
    }
    showMessage(text);
    emit failed();
}

void MediaPlayerWidget::startLoad()
{
    m_loadPending = false;
    m_loaded = false;
    m_awaitingFrame = false;
    m_progressed = false;
    // The new entry's id comes with the reply; until then no end of a file counts.
    m_entryId = -1;
    m_awaitingEntry = false;
    ++m_loadSeq;
    m_session->commandAsync({mpv::kLoadfile, engineTarget(m_path), mpv::kReplace}, m_loadSeq);
    // Sent after the load, so that it is the file being opened that it sets
    // (libmpv carries the pause over from one file to the next).
    m_session->setFlagAsync(mpv::kPause, !m_playWhenLoaded);
}

void MediaPlayerWidget::play()
{
    if (!m_session || m_path.isEmpty())
        return;
    m_playWhenLoaded = true;
    if (m_state == MediaState::Ended || m_state == MediaState::Failed) {
        // The file stands at its end, or failed: open it again, from the start.
        clearMessage();
        if (!m_metafilePath.isEmpty()) {
            openMetafile(m_metafilePath, true);
            return;
        }
        m_state = MediaState::Playing;
        if (m_view->isReady())
            startLoad();
        else
            m_loadPending = true;
    } else if (!m_loadPending) {
        m_session->setFlagAsync(mpv::kPause, false);
    }
    updateVideoPlaying();
}

void MediaPlayerWidget::stop()
{
    if (!m_session || m_path.isEmpty())
        return;
    m_playWhenLoaded = false;
    updateVideoPlaying();
    if (m_state != MediaState::Playing || m_loadPending)
        return;  // nothing is open; the next play starts from the start anyway
    if (!m_metafilePath.isEmpty()) {
        // Its start is its first entry's: opened again, held there.
        openMetafile(m_metafilePath, false);
        return;
    }
    m_session->setFlagAsync(mpv::kPause, true);
    // A file still opening stands at its start already.
    if (m_loaded)
        m_session->commandAsync({mpv::kSeek, mpv::kSeekZero, mpv::kAbsolute});
}

void MediaPlayerWidget::close()
{
    clearMessage();
    m_metafilePath.clear();
    m_metafile.reset();
    m_path.clear();
    m_state = MediaState::None;
    m_entryId = -1;
    m_awaitingEntry = false;
    m_loaded = false;
    m_loadPending = false;
    if (!m_session)
        return;
    m_session->commandAsync({mpv::kStop});
    updateVideoShown();
    updateVideoPlaying();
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
    if (!m_session)
        return;
    const bool fullScreen = m_displaySize == kSizeFullScreen;
    // Unscaled, libmpv draws one source pixel to one device pixel, centred;
    // video-zoom is the log2 of the scale on top of that.
    double factor = 1.0;
    if (m_displaySize == kSize50)
        factor = 0.5;
    else if (m_displaySize == kSize200)
        factor = 2.0;
    const double ratio = m_view ? m_view->devicePixelRatioF() : devicePixelRatioF();
    m_session->setFlag(mpv::kVideoUnscaled, !fullScreen);
    m_session->setDouble(mpv::kVideoZoom, fullScreen ? 0.0 : std::log2(factor * ratio));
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
    m_endOfMedia = std::move(handler);
}

double MediaPlayerWidget::position() const
{
    double seconds = -1;
    // A file held at its end, or one being replaced, is not the current file.
    if (!m_session || !m_loaded || mpvApi().get_property(m_session->handle(), mpv::kTimePos, MPV_FORMAT_DOUBLE, &seconds) < 0)
        return -1;
    return seconds;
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
    const bool wanted = m_message->isHidden() && (m_videoShown || !m_view->isReady());
    m_view->setVisible(wanted);
}

void MediaPlayerWidget::onMpvEvent(const mpv_event& event)
{
    switch (event.event_id) {
    case MPV_EVENT_COMMAND_REPLY:
        if (event.reply_userdata != 0 && event.reply_userdata == m_loadSeq && m_state == MediaState::Playing)
            onLoadReply(event);
        break;
    case MPV_EVENT_START_FILE: {
        const auto* start = static_cast<const mpv_event_start_file*>(event.data);
        m_startedEntry = start->playlist_entry_id;
        m_progressed = false;  // what follows belongs to the file starting now
        if (m_awaitingEntry) {
            m_entryId = m_startedEntry;
            m_awaitingEntry = false;
        }
        break;
    }
    case MPV_EVENT_FILE_LOADED:
        if (m_startedEntry == m_entryId) {
            m_loaded = true;
            m_awaitingFrame = true;
            // The subtitles named like the file, looked up by name (libmpv's own
            // search lists the whole folder).
            for (const QList<QByteArray>& add : subtitleAddCommands(m_path))
                m_session->commandAsync(add);
        }
        break;
    case MPV_EVENT_END_FILE:
        onEndFile(event);
        break;
    case MPV_EVENT_GET_PROPERTY_REPLY:
        onControlsRead(event);
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        // A seek has been done: the position read from here on is the new one.
        m_seeking = false;
        if (m_controlsOpen)
            readPosition();
        break;
    case MPV_EVENT_PROPERTY_CHANGE:
        if (event.reply_userdata == kTimePosReply || event.reply_userdata == kDurationReply) {
            const auto* property = static_cast<const mpv_event_property*>(event.data);
            const auto* node = static_cast<const mpv_node*>(property->data);
            const double least = event.reply_userdata == kTimePosReply ? 0.0 : kShortestPlayable - 1e-9;
            if (m_state == MediaState::Playing && property->format == MPV_FORMAT_NODE
                && node->format == MPV_FORMAT_DOUBLE && node->u.double_ > least)
                m_progressed = true;
        } else if (event.reply_userdata == kEofReachedReply) {
            // libmpv keeps a file open on its last frame once all of it has
            // played: that is the end of the current file when it is loaded.
            const auto* property = static_cast<const mpv_event_property*>(event.data);
            const auto* node = static_cast<const mpv_node*>(property->data);
            if (m_loaded && m_startedEntry == m_entryId && property->format == MPV_FORMAT_NODE
                && node->format == MPV_FORMAT_FLAG && node->u.flag)
                onReachedEnd();
        } else if (event.reply_userdata == kVideoOutReply) {
            // Output parameters exist exactly while a video track feeds the picture.
            m_hasVideo = static_cast<const mpv_event_property*>(event.data)->format != MPV_FORMAT_NONE;
            updateVideoShown();
        }
        break;
    default:
        break;
    }
    updateVideoPlaying();
}

void MediaPlayerWidget::onLoadReply(const mpv_event& event)
{
    if (event.error < 0) {
        fail(QStringLiteral("「%1」を開けませんでした。\n%2").arg(QFileInfo(m_path).fileName(), mpvErrorText(event.error)));
        return;
    }
    m_entryId = MpvSession::loadedEntryId(event);
    // An engine that does not name the entry: the next file started is this one.
    m_awaitingEntry = m_entryId < 0;
}

void MediaPlayerWidget::onEndFile(const mpv_event& event)
{
    const auto* end = static_cast<const mpv_event_end_file*>(event.data);
    // Only the current file's end counts; a replaced or closed file ends with STOP,
    // and a late event of an older file carries another entry id.
    if (m_entryId < 0 || end->playlist_entry_id != m_entryId)
        return;
    m_loaded = false;
    if (end->reason == MPV_END_FILE_REASON_EOF) {
        onReachedEnd();
    } else if (end->reason == MPV_END_FILE_REASON_ERROR) {
        fail(QStringLiteral("「%1」を再生できませんでした。\n%2")
                        .arg(QFileInfo(m_path).fileName(), mpvErrorText(end->error)));
    }
}

void MediaPlayerWidget::onReachedEnd()
{
    if (m_state != MediaState::Playing)
        return;  // reported once, whichever of libmpv's two signs of the end comes first
    m_loaded = false;
    if (!m_progressed) {
        // Its end came before any of it played (a cut or broken file libmpv still
        // opens): a failure, so a list of such files stops here instead of cycling.
        fail(QStringLiteral("「%1」には再生できる映像も音声もありませんでした。")
                        .arg(QFileInfo(m_path).fileName()));
        return;
    }
    onPlayedToEnd();
}

void MediaPlayerWidget::onPlayedToEnd()
{
    if (m_state != MediaState::Playing)
        return;
    // A metafile's entry is followed by its next one; the metafile ends after its last.
    if (m_metafile && !m_metafile->isOver()) {
        m_metafile->playedToEnd();
        if (loadMetafileEntry(true))
            return;
    }
    m_state = MediaState::Ended;
    emit endReached();
    // Raised at once, not behind a repaint, so the next file starts without delay.
    // The handler may give a file from here: every command it sends is queued for
    // libmpv without waiting, and the drain goes on with the new file's state.
    raiseEndOfMedia(m_entryId);
}

void MediaPlayerWidget::raiseEndOfMedia(qint64 entryId)
{
    // A file given between the end and this call has taken over: no event for the old one.
    if (entryId != m_entryId || m_state != MediaState::Ended || !m_endOfMedia)
        return;
    try {
        m_endOfMedia(0);
    } catch (const KinoruError& e) {
        // The handler's owner should have reported it; never let it cross the event loop.
        showMessage(e.message());
    } catch (const std::exception& e) {
        showMessage(QString::fromLocal8Bit(e.what()));
    }
}

void MediaPlayerWidget::updateVideoShown()
{
    const bool shown = m_hasVideo && !m_path.isEmpty();
    if (shown == m_videoShown)
        return;
    m_videoShown = shown;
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

void MediaPlayerWidget::updateVideoPlaying()
{
    updateControls();
    const bool playing = m_videoShown && m_state == MediaState::Playing && m_playWhenLoaded;
    if (playing == m_videoPlaying)
        return;
    m_videoPlaying = playing;
    emit videoPlayingChanged(playing);
}

MpvRenderView* MediaPlayerWidget::renderView() const
{
    return m_view;
}

void MediaPlayerWidget::sendVolume()
{
    if (!m_session)
        return;  // set when libmpv is created
    try {
        m_session->setDoubleAsync(mpv::kVolume, m_volume);
        m_session->setFlagAsync(mpv::kMute, m_muted);
    } catch (const KinoruError& e) {
        showMessage(e.message());
    }
}

void MediaPlayerWidget::onSeekRequested(double seconds)
{
    if (!m_controlsOpen)
        return;
    try {
        m_session->commandAsync({mpv::kSeek, QByteArray::number(seconds, 'f', 3), mpv::kAbsolute});
        m_seeking = true;
    } catch (const KinoruError& e) {
        showMessage(e.message());
    }
}

void MediaPlayerWidget::updateControls()
{
    // The bar follows an open file that has not ended; it reads while the file plays.
    const bool open = m_session && m_loaded && m_state == MediaState::Playing && !m_loadPending;
    const bool playing = open && m_playWhenLoaded;
    if (playing != m_positionTimer.isActive()) {
        if (playing)
            m_positionTimer.start();
        else
            m_positionTimer.stop();
    }
    if (open == m_controlsOpen)
        return;
    m_controlsOpen = open;
    ++m_readGeneration;
    m_seeking = false;
    if (open)
        readPosition();
    else if (m_state == MediaState::Ended)
        m_controls->setSeekable(false);  // held at its end: shown there, no more seeking
    else
        m_controls->clear();
}

void MediaPlayerWidget::readPosition()
{
    if (!m_session || !m_controlsOpen)
        return;
    try {
        const quint64 generation = m_readGeneration << 2;
        m_session->readAsync(mpv::kTimePos, generation | kReadPosition);
        m_session->readAsync(mpv::kDuration, generation | kReadDuration);
        m_session->readAsync(mpv::kSeekable, generation | kReadSeekable);
    } catch (const KinoruError&) {
        m_positionTimer.stop();  // the bar stands still; playing goes on
    }
}

void MediaPlayerWidget::onControlsRead(const mpv_event& event)
{
    const auto* property = static_cast<const mpv_event_property*>(event.data);
    if (event.reply_userdata >> 2 != m_readGeneration || event.error < 0 || !m_controlsOpen
        || property->format != MPV_FORMAT_NODE)
        return;
    const auto* node = static_cast<const mpv_node*>(property->data);
    switch (event.reply_userdata & 3) {
    case kReadPosition:
        if (!m_seeking && node->format == MPV_FORMAT_DOUBLE)
            m_controls->setPosition(node->u.double_);
        break;
    case kReadDuration:
        if (node->format == MPV_FORMAT_DOUBLE)
            m_controls->setDuration(node->u.double_);
        break;
    case kReadSeekable:
        if (node->format == MPV_FORMAT_FLAG)
            m_controls->setSeekable(node->u.flag);
        break;
    default:
        break;
    }
}

mpv_handle* MediaPlayerWidget::mpvHandle() const
{
    return m_session ? m_session->handle() : nullptr;
}

PlayerControlsBar* MediaPlayerWidget::controlsBar() const
{
    return m_controls;
}

} // namespace kinoru
