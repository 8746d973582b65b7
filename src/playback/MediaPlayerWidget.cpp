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

QString failureText(const PlayingFile& file)
{
    const QString name = QFileInfo(file.path).fileName();
    switch (file.failure) {
    case FileFailure::NotOpened:
        return QStringLiteral("「%1」を開けませんでした。\n%2").arg(name, mpvErrorText(file.error));
    case FileFailure::NotPlayed:
        return QStringLiteral("「%1」を再生できませんでした。\n%2").arg(name, mpvErrorText(file.error));
    case FileFailure::NothingPlayable:
        return QStringLiteral("「%1」には再生できる映像も音声もありませんでした。").arg(name);
    case FileFailure::None:
        break;
    }
    return {};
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

constexpr quint64 kPreloadedHook = 1;

EntryTracker::EndReason endReason(int mpvReason)
{
    switch (mpvReason) {
    case MPV_END_FILE_REASON_EOF: return EntryTracker::EndReason::Eof;
    case MPV_END_FILE_REASON_STOP: return EntryTracker::EndReason::Stop;
    case MPV_END_FILE_REASON_ERROR: return EntryTracker::EndReason::Error;
    default: return EntryTracker::EndReason::Other;
    }
}

// The value of a property followed as a node; false while it is unavailable.
bool doubleValue(const mpv_event_property& property, double& value)
{
    if (property.format != MPV_FORMAT_NODE)
        return false;
    const auto* node = static_cast<const mpv_node*>(property.data);
    if (node->format != MPV_FORMAT_DOUBLE)
        return false;
    value = node->u.double_;
    return true;
}

} // namespace

const MediaPlayerWidget::ObservedProperty MediaPlayerWidget::kObserved[] = {
    {mpv::kVideoOutParams, &MediaPlayerWidget::onVideoOutParams},
    {mpv::kTimePos, &MediaPlayerWidget::onTimePos},
    {mpv::kEofReached, &MediaPlayerWidget::onEofReached},
};

MediaPlayerWidget::MediaPlayerWidget(QWidget* parent) : QWidget(parent)
{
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

    m_clock.start();
    m_heardTimer.setSingleShot(true);
    m_heardTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_heardTimer, &QTimer::timeout, this, [this] { apply(m_tracker.clockReached(m_clock.elapsed())); });
}

MediaPlayerWidget::~MediaPlayerWidget()
{
    // The render view frees its render context before the libmpv handle goes.
    // The surface and the controls may already be gone with the top-level window
    // they were moved to.
    // Freeing the render context while a file plays would wait for libmpv's
    // picture output, which may wait for a frame to be taken: stopped first,
    // with frames taken meanwhile, it goes at once.
    if (m_session && m_view && !m_engineIdle)
        m_session->stopAndWaitIdle([this] { m_view->takePendingFrame(); }, 300);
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
    for (size_t i = 0; i < std::size(kObserved); ++i)
        m_session->observe(kObserved[i].name, i + 1);
    // Each file's length and tracks are read while libmpv waits at its opening:
    // followed as properties, two files alike in a row would look like one.
    m_session->addHook(mpv::kOnPreloaded, kPreloadedHook);

    m_view = new MpvRenderView(m_session->handle(), m_surface);
    m_view->setGeometry(m_surface->rect());
    followPointer(m_view);

    connect(m_view, &MpvRenderView::ready, this, [this] {
        showPicture();
        try {
            if (m_tracker.file().waitingForView)
                load();
        } catch (const KinoruError& e) {
            showMessage(e.message());
        }
    });
    connect(m_view, &MpvRenderView::renderFailed, this, &MediaPlayerWidget::showMessage);
    connect(m_view, &MpvRenderView::frameDrawn, this, [this] {
        PlayingFile& file = m_tracker.file();
        if (file.awaitingFrame && m_tracker.fileIsOpen()) {
            file.awaitingFrame = false;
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
    if (m_tracker.canAdopt(path)) {
        // The automatic advance reaching the file cued behind the last one:
        // libmpv plays it already, so it goes on without being loaded again.
        const EntryTracker::Decision decision = m_tracker.adopt();
        // The entries before it in libmpv's playlist are over: only it stays,
        // so the playlist holds at most it and the next cue, however long one plays.
        m_session->commandAsync({mpv::kPlaylistClear});
        apply(decision);
        if (m_tracker.file().endedInEngine)
            QMetaObject::invokeMethod(this, &MediaPlayerWidget::settle, Qt::QueuedConnection);
        return;
    }
    // Events of the file being replaced no longer count from here on.
    m_tracker.beginLoad(path, true);
    load();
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
        m_tracker.beginLoad(target, playWhenLoaded);
        // The metafile's next entry follows this one: nothing is cued behind it.
        m_tracker.file().partOfSequence = true;
        load();
        return true;
    }
    return false;
}

void MediaPlayerWidget::failMetafile(const QString& text)
{
    // One unplayable file by the metafile's own name: nothing of it stays in libmpv.
    m_metafile.reset();
    m_tracker.close();
    m_tracker.file().path = m_metafilePath;
    m_tracker.file().phase = PlayingFile::Phase::Failed;
    m_session->commandAsync({mpv::kStop});
    syncGapless();
    armHeardTimer();
    showMessage(text);
    updateVideoShown();
    emit failed();
}

void MediaPlayerWidget::load()
{
    PlayingFile& file = m_tracker.file();
    file.waitingForView = !m_view->isReady();
    if (file.waitingForView) {
        updateVideoShown();
        return;
    }
    m_session->commandAsync({mpv::kLoadfile, engineTarget(file.path), mpv::kReplace}, file.loadReply);
    // Sent after the load, so that it is the file being opened that it sets
    // (libmpv carries the pause over from one file to the next).
    m_session->setFlagAsync(mpv::kPause, !file.playWhenLoaded);
    // The load emptied libmpv's playlist: the cue goes behind the new file.
    sendCueChange(m_tracker.queueCue());
    updateVideoShown();
}

void MediaPlayerWidget::cueNext(const QString& path)
{
    // Every edit of the list tells the cue again: only a new one is looked at.
    if (path == m_tracker.cuePath())
        return;
    // A path that is no readable file is not cued: the advance gives it all the
    // same, and reports it then.
    // Nor is a metafile, whose entries play one after another as it is opened.
    QString usable = path;
    if (!usable.isEmpty()) {
        try {
            checkPlayableFile(usable);
            if (isMetafile(usable))
                usable.clear();
        } catch (const KinoruError&) {
            usable.clear();
        }
    }
    const EntryTracker::CueChange change = m_tracker.setCue(usable);
    if (m_session)
        sendCueChange(change);
}

void MediaPlayerWidget::sendCueChange(const EntryTracker::CueChange& change)
{
    // Only a hint for the advance, which loads the file as usual without it:
    // nothing here may fail the caller.
    try {
        if (change.dropQueued)
            m_session->commandAsync({mpv::kPlaylistClear});
        if (change.queue)
            m_session->commandAsync({mpv::kLoadfile, engineTarget(m_tracker.cuePath()), mpv::kAppend}, change.reply);
    } catch (const KinoruError&) {
        if (change.queue)
            apply(m_tracker.loadReplied(change.reply, MPV_ERROR_COMMAND, -1));
    }
    syncGapless();
    armHeardTimer();
}

void MediaPlayerWidget::syncGapless()
{
    // On only while an entry is queued behind the current one: with nothing to
    // follow, the end of a file is then reported once all of its sound has played.
    const bool wanted = m_tracker.cueQueued();
    if (wanted == m_gapless)
        return;
    m_session->setStringAsync(mpv::kGaplessAudio, wanted ? mpv::kYes : mpv::kNo);
    m_gapless = wanted;
}

void MediaPlayerWidget::play()
{
    PlayingFile& file = m_tracker.file();
    if (!m_session || file.path.isEmpty())
        return;
    if (file.phase == PlayingFile::Phase::Ended || file.phase == PlayingFile::Phase::Failed) {
        // The file stands at its end, or failed: open it again, from the start.
        clearMessage();
        if (!m_metafilePath.isEmpty()) {
            openMetafile(m_metafilePath, true);
            return;
        }
        m_tracker.beginLoad(file.path, true);
        load();
        return;
    }
    file.playWhenLoaded = true;
    if (!file.waitingForView)
        m_session->setFlagAsync(mpv::kPause, false);
    updateVideoShown();
}

void MediaPlayerWidget::stop()
{
    PlayingFile& file = m_tracker.file();
    if (!m_session || file.path.isEmpty())
        return;
    file.playWhenLoaded = false;
    if (file.phase != PlayingFile::Phase::Playing || file.waitingForView) {
        updateVideoShown();
        return;  // nothing is open; the next play starts from the start anyway
    }
    if (!m_metafilePath.isEmpty()) {
        // Its start is its first entry's: opened again, held there.
        openMetafile(m_metafilePath, false);
        return;
    }
    if (file.endedInEngine) {
        // Read to its end while the last of its sound plays, with the cued entry
        // begun behind it: open it again, held at its start.
        m_tracker.beginLoad(file.path, false);
        load();
        return;
    }
    m_session->setFlagAsync(mpv::kPause, true);
    // A file still opening stands at its start already.
    if (file.loaded)
        m_session->commandAsync({mpv::kSeek, mpv::kSeekZero, mpv::kAbsolute});
    updateVideoShown();
}

void MediaPlayerWidget::close()
{
    clearMessage();
    m_metafilePath.clear();
    m_metafile.reset();
    m_tracker.close();
    if (!m_session)
        return;
    m_session->commandAsync({mpv::kStop});
    syncGapless();
    armHeardTimer();
    updateVideoShown();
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
    // A Wayland compositor always acts on it, and takes a size set before as
    // the window's size to come back to.
    if (screen && !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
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
    if (!m_session || !m_tracker.fileIsOpen()
        || mpvApi().get_property(m_session->handle(), mpv::kTimePos, MPV_FORMAT_DOUBLE, &seconds) < 0)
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
    EntryTracker::Decision decision;
    switch (event.event_id) {
    case MPV_EVENT_COMMAND_REPLY:
        decision = m_tracker.loadReplied(event.reply_userdata, event.error, MpvSession::loadedEntryId(event));
        break;
    case MPV_EVENT_START_FILE:
        m_engineIdle = false;
        decision = m_tracker.started(static_cast<const mpv_event_start_file*>(event.data)->playlist_entry_id);
        break;
    case MPV_EVENT_FILE_LOADED:
        if (const PlayingFile* opened = m_tracker.loaded()) {
            // The subtitles named like the file, looked up by name (libmpv's own
            // search lists the whole folder); a cued file gets its own as it opens.
            for (const QList<QByteArray>& add : subtitleAddCommands(opened->path))
                m_session->commandAsync(add);
        }
        break;
    case MPV_EVENT_END_FILE: {
        const auto* end = static_cast<const mpv_event_end_file*>(event.data);
        decision = m_tracker.ended(end->playlist_entry_id, endReason(end->reason), end->error);
        break;
    }
    case MPV_EVENT_IDLE:
        m_engineIdle = true;
        decision = m_tracker.wentIdle();
        break;
    case MPV_EVENT_HOOK:
        onPreloaded(*static_cast<const mpv_event_hook*>(event.data));
        return;
    case MPV_EVENT_GET_PROPERTY_REPLY:
        onControlsRead(event);
        return;
    case MPV_EVENT_PLAYBACK_RESTART:
        // A seek has been done: the position read from here on is the new one.
        m_seeking = false;
        if (m_controlsOpen)
            readPosition();
        return;
    case MPV_EVENT_PROPERTY_CHANGE: {
        const quint64 id = event.reply_userdata;
        if (id >= 1 && id <= std::size(kObserved))
            (this->*kObserved[id - 1].onChange)(*static_cast<const mpv_event_property*>(event.data));
        return;
    }
    default:
        return;
    }
    apply(decision);
}

void MediaPlayerWidget::onVideoOutParams(const mpv_event_property& property)
{
    // Output parameters exist exactly while a video track feeds the picture.
    m_hasVideo = property.format != MPV_FORMAT_NONE;
    updateVideoShown();
}

void MediaPlayerWidget::onTimePos(const mpv_event_property& property)
{
    double seconds = 0;
    if (doubleValue(property, seconds))
        apply(m_tracker.positionChanged(seconds, m_clock.elapsed()));
}

void MediaPlayerWidget::onPreloaded(const mpv_event_hook& hook)
{
    // The file begun last is open and waits here, so its length and tracks are its own.
    double seconds = 0;
    if (m_session->readDouble(mpv::kDuration, seconds))
        m_tracker.durationChanged(seconds);
    m_tracker.videoTrackFound(m_session->hasVideoTrack());
    m_session->continueHook(hook.id);
}

void MediaPlayerWidget::onEofReached(const mpv_event_property& property)
{
    // libmpv keeps a file open on its last frame once it has read all of it.
    if (property.format == MPV_FORMAT_NODE) {
        const auto* node = static_cast<const mpv_node*>(property.data);
        if (node->format == MPV_FORMAT_FLAG && node->u.flag)
            apply(m_tracker.heldAtEnd());
    }
}

void MediaPlayerWidget::settle()
{
    if (!m_session)
        return;
    syncGapless();
    apply(m_tracker.settle());
}

void MediaPlayerWidget::apply(const EntryTracker::Decision& decision)
{
    if (decision.stopEngine) {
        m_session->commandAsync({mpv::kStop});
        syncGapless();
    }
    if (decision.failed)
        onFileFailed();
    updateVideoShown();
    if (decision.playedToEnd)
        onPlayedToEnd();
    armHeardTimer();
}

void MediaPlayerWidget::onFileFailed()
{
    // A metafile's entry that fails is followed by its next one; the metafile
    // ends after its last, or fails when nothing of it played.
    if (m_metafile && !m_metafile->isOver()) {
        m_metafile->failed();
        if (loadMetafileEntry(true))
            return;
        if (m_metafile->playedAny()) {
            m_tracker.file().phase = PlayingFile::Phase::Ended;
            raiseEndOfMedia();
        } else {
            failMetafile(metafileFailureText(m_metafilePath));
        }
        return;
    }
    showMessage(failureText(m_tracker.file()));
    emit failed();
}

void MediaPlayerWidget::onPlayedToEnd()
{
    // A metafile's entry is followed by its next one; the metafile ends after its last.
    if (m_metafile && !m_metafile->isOver()) {
        m_metafile->playedToEnd();
        if (loadMetafileEntry(true))
            return;
    }
    raiseEndOfMedia();
}

void MediaPlayerWidget::armHeardTimer()
{
    const qint64 due = m_tracker.heardEndDueMs();
    if (due < 0)
        m_heardTimer.stop();
    else
        m_heardTimer.start(int(std::max<qint64>(0, due - m_clock.elapsed())));
}

void MediaPlayerWidget::raiseEndOfMedia()
{
    emit endReached();
    // Raised at once, not behind a repaint, so the next file starts without delay.
    // The handler may give a file from here: every command it sends is queued for
    // libmpv without waiting, and the drain goes on with the new file's state.
    if (m_endOfMedia) {
        try {
            m_endOfMedia(0);
        } catch (const KinoruError& e) {
            // The handler's owner should have reported it; never let it cross the event loop.
            showMessage(e.message());
        } catch (const std::exception& e) {
            showMessage(QString::fromLocal8Bit(e.what()));
        }
    }
    // An entry begun behind the file that nobody took over must not play on.
    if (m_tracker.strayEntryPlaying()) {
        m_session->commandAsync({mpv::kStop});
        syncGapless();
    }
}

void MediaPlayerWidget::updateVideoShown()
{
    updateControls();
    const PlayingFile& file = m_tracker.file();
    // The output parameters go between two files even when a video follows a
    // video without a gap; the file's own video track bridges that moment, so
    // the picture's window stays while libmpv still hands it frames.
    const bool shown = (m_hasVideo || file.hasVideo) && !file.path.isEmpty();
    // By the file's own tracks: the output parameters may still be those of the file before.
    const bool playing = file.hasVideo && file.phase == PlayingFile::Phase::Playing && file.playWhenLoaded;
    if (playing != m_videoPlaying) {
        m_videoPlaying = playing;
        emit videoPlayingChanged(playing);
    }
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

void MediaPlayerWidget::updateControls()
{
    // The bar follows a file that is open and not over, the last of its sound
    // included; it reads while the file plays.
    const PlayingFile& file = m_tracker.file();
    const bool open = m_session && file.phase == PlayingFile::Phase::Playing && !file.waitingForView
                      && (file.loaded || file.endedInEngine);
    const bool playing = open && file.playWhenLoaded;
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
    else if (file.phase == PlayingFile::Phase::Ended)
        m_controls->setSeekable(false);  // held at its end: shown there, no more seeking
    else
        m_controls->clear();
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
    // While the last of its sound plays, libmpv's values are those of the entry cued behind it.
    if (event.reply_userdata >> 2 != m_readGeneration || event.error < 0 || !m_controlsOpen
        || property->format != MPV_FORMAT_NODE || !m_tracker.fileIsOpen())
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
