#include "PlaybackEngine.h"

#include "ExternalFiles.h"
#include "MidiStreamProtocol.h"
#include "MpvApi.h"
#include "MpvErrorText.h"
#include "MpvNames.h"
#include "MpvSession.h"
#include "PlaybackSpeeds.h"
#include "common/KinoruError.h"
#include "media/MetafileReader.h"
#include "platform/DisplayPath.h"
#include "platform/NativePath.h"

#include <QFileInfo>
#include <algorithm>
#include <utility>

namespace kinoru {

namespace {

constexpr char kPulseIconVariable[] = "PULSE_PROP_application.icon_name";

// The sound's icon in the desktop's mixer: libmpv names the stream after the
// client but gives no icon of its own, and PulseAudio's client library (which
// PipeWire desktops serve as well) takes further properties of the program from
// PULSE_PROP_ variables. Set once, before libmpv starts its threads, and never
// over a value the user set.
void nameSoundIcon(const QString& icon)
{
    if (!icon.isEmpty() && !qEnvironmentVariableIsSet(kPulseIconVariable))
        qputenv(kPulseIconVariable, icon.toUtf8());
}

// The reply id of a subtitle file's sub-add: far above the loads' ids, which count up from 1.
constexpr quint64 kSubtitleFileReply = quint64(1) << 62;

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

} // namespace

void PlaybackEngine::MessageReporter::report(const QString& /*what*/, const QString& message)
{
    m_engine.showMessage(message);
}

PlaybackEngine::PlaybackEngine(MpvApiSource api, QObject* parent, MetafileLoad::Reader metafileReader)
    : QObject(parent), m_api(std::move(api)), m_metafile(std::move(metafileReader))
{
    connect(&m_metafile, &MetafilePlayback::opened, this, &PlaybackEngine::onMetafileOpened);
    connect(&m_metafile, &MetafilePlayback::openFailed, this, &PlaybackEngine::failMetafile);
    connect(&m_metafile, &MetafilePlayback::readingNoticeDue, this, &PlaybackEngine::showReadingNotice);
    connect(&m_metafile, &MetafilePlayback::openingNoticeDue, this, &PlaybackEngine::showOpeningNotice);
    m_clock.start();
    m_heardTimer.setSingleShot(true);
    m_heardTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_heardTimer, &QTimer::timeout, this, [this] { apply(m_tracker.clockReached(m_clock.elapsed())); });
}

PlaybackEngine::~PlaybackEngine() = default;

MetafileLoad::Reader PlaybackEngine::defaultMetafileReader()
{
    return [](const QString& path, MetafileBudget& budget) { return readMetafile(path, budget); };
}

void PlaybackEngine::startSession()
{
    if (m_session)
        return;
    nameSoundIcon(m_soundIcon);
    auto session = std::make_unique<MpvSession>(m_api(), [this](const mpv_event& e) { m_events.translate(e); }, m_reporter);
    registerMidiProtocol(session->handle(), m_midiFailures);
    MpvEventTranslator::observe(*session);
    session->setFlagAsync(mpv::kVideoUnscaled, m_unscaled);
    session->setDoubleAsync(mpv::kVideoZoom, m_zoom);
    // Text subtitles sized by the picture and set on it, as mpv's own window
    // shows them: by default libmpv sizes them by the whole area and puts them
    // into the black borders, which the picture at 50 to 200 % leaves wide.
    session->setFlagAsync(mpv::kSubScaleWithWindow, false);
    session->setFlagAsync(mpv::kSubUseMargins, false);
    session->setDoubleAsync(mpv::kVolume, m_volume);
    session->setFlagAsync(mpv::kMute, m_muted);
    session->setDoubleAsync(mpv::kSpeed, m_speed);
    m_session = std::move(session);
    connect(m_session.get(), &MpvSession::soundLostChanged, this,
            [this] { runReported(m_reporter, QStringLiteral("音声の出力"), [this] { syncGapless(); }); });
    emit sessionStarted();
}

void PlaybackEngine::shutDown(const std::function<void()>& meanwhile, int timeoutMs)
{
    m_metafile.cancelRead();
    if (m_session && !m_engineIdle)
        m_session->stopAndWaitIdle(meanwhile, timeoutMs);
}

mpv_handle* PlaybackEngine::handle() const
{
    return m_session ? m_session->handle() : nullptr;
}

void PlaybackEngine::give(const QString& path)
{
    giveFile(path);
    // A file that failed as it was given (a cued file libmpv could not play, a
    // metafile with nothing playable) is not opened again by the play sent right
    // after giving it; a play from a later turn of the event loop still retries.
    m_failedAsGiven = m_tracker.file().phase == PlayingFile::Phase::Failed;
    if (m_failedAsGiven)
        QMetaObject::invokeMethod(this, [this] { m_failedAsGiven = false; }, Qt::QueuedConnection);
}

void PlaybackEngine::giveFile(const QString& path)
{
    if (path.isEmpty()) {
        close();
        return;
    }
    PlayableFile file;
    try {
        file = classifyFile(path);
    } catch (const KinoruError& e) {
        // The file before stops and the refusal shows where the picture would.
        close();
        showMessage(e.message());
        throw;
    }
    startSession();
    m_metafile.reset();
    clearMessage();
    const bool wasPaused = std::exchange(m_paused, false);
    if (file.kind == PlayableFile::Kind::Metafile) {
        openMetafile(path, true);
        return;
    }
    if (m_tracker.canAdopt(path)) {
        m_file = m_cue.file();
        // The automatic advance reaching the file cued behind the last one:
        // libmpv plays it already, so it goes on without being loaded again.
        const EntryTracker::Decision decision = m_tracker.adopt();
        // The entries before it in libmpv's playlist are over: only it stays,
        // so the playlist holds at most it and the next cue, however long one plays.
        m_session->commandAsync({mpv::kPlaylistClear});
        // A file paused while the next one began behind it left libmpv paused.
        if (wasPaused)
            m_session->setFlagAsync(mpv::kPause, false);
        apply(decision);
        if (m_tracker.file().isReadToEnd())
            QMetaObject::invokeMethod(this, &PlaybackEngine::settle, Qt::QueuedConnection);
        return;
    }
    // Events of the file being replaced no longer count from here on.
    m_file = std::move(file);
    m_tracker.beginLoad(path, true);
    load();
}

QByteArray PlaybackEngine::engineTarget(const PlayableFile& file)
{
    if (file.kind != PlayableFile::Kind::Midi)
        return file.nativePath;
    // Through the player's own stream protocol, which reads and parses the song
    // on libmpv's thread. A reason left by an earlier open is not this load's.
    QByteArray uri = midiStreamUri(file.nativePath);
    m_midiFailures.take(uri);
    return uri;
}

void PlaybackEngine::openMetafile(QString path, bool playWhenLoaded)
{
    // By value: the callers' path is often the sequence's own, dropped here.
    // Opening while it is read: given, not begun in libmpv, so neither the
    // advance nor a failure can come of it until the read is done. What played
    // before stops now, as a load would stop it.
    m_tracker.beginLoad(path, playWhenLoaded, true);
    stopInEngine();
    m_metafile.open(path);
    update();
}

void PlaybackEngine::onMetafileOpened(const MetafileSequence::Step& first)
{
    clearMessage();
    // Played or held at its first entry by what was asked meanwhile (play, stop, pause).
    follow(first, m_tracker.file().playWhenLoaded);
}

void PlaybackEngine::showReadingNotice()
{
    m_messageShown = true;
    emit noticeShown(QStringLiteral("「%1」を読み込んでいます…").arg(displayPath(QFileInfo(m_tracker.file().path).fileName())));
}

void PlaybackEngine::showOpeningNotice(const QString& target)
{
    m_messageShown = true;
    emit noticeShown(QStringLiteral("「%1」を開いています…").arg(displayPath(QFileInfo(target).fileName())));
}

void PlaybackEngine::follow(const MetafileSequence::Step& step, bool playWhenLoaded)
{
    switch (step.kind) {
    case MetafileSequence::Step::Kind::Load:
        // The target was looked at just now, by the sequence's check.
        m_file = m_metafile.checkedTarget();
        // The metafile's next entry follows this one: nothing is cued behind it.
        m_tracker.beginLoad(step.target, playWhenLoaded, true);
        load();
        m_metafile.entryLoading();
        break;
    case MetafileSequence::Step::Kind::Ended:
        m_tracker.endUnloaded();
        raiseEndOfMedia();
        break;
    case MetafileSequence::Step::Kind::Failed:
        failMetafile(step.failureText);
        break;
    }
}

void PlaybackEngine::failMetafile(const QString& text)
{
    // One unplayable file by the metafile's own name: nothing of it stays in
    // libmpv. The sequence stays, so play opens the metafile again.
    m_tracker.failUnloaded(m_metafile.path());
    stopInEngine();
    showMessage(text);
    update();
    emit failed();
}

void PlaybackEngine::load()
{
    m_tracker.setWaitingForView(!m_canDraw);
    const PlayingFile& file = m_tracker.file();
    if (file.waitingForView) {
        update();
        return;
    }
    m_session->commandAsync({mpv::kLoadfile, engineTarget(m_file), mpv::kReplace}, file.loadReply);
    // Sent after the load, so that it is the file being opened that it sets
    // (libmpv carries the pause over from one file to the next).
    m_session->setFlagAsync(mpv::kPause, !file.playWhenLoaded);
    // The load emptied libmpv's playlist: the cue goes behind the new file.
    sendCueChange(m_tracker.queueCue());
    update();
}

void PlaybackEngine::drawingReady()
{
    m_canDraw = true;
    try {
        if (m_tracker.file().waitingForView)
            load();
    } catch (const KinoruError& e) {
        showMessage(e.message());
    }
}

void PlaybackEngine::frameDrawn()
{
    if (m_tracker.takeFirstFrame())
        emit firstFrameDrawn();
}

void PlaybackEngine::cueNext(const QString& path)
{
    // Every edit of the list tells the cue again: only a new one is looked at.
    if (path == m_tracker.cuePath())
        return;
    // A path that cannot be cued is not: the advance gives it all the same, and
    // reports it then. The verdict on the path asked last is kept: an import
    // tells the same cue at every file it adds, and the file system is asked once.
    // Nor is a metafile, whose entries play one after another as it is opened.
    const EntryTracker::CueChange change = m_tracker.setCue(m_cue.check(path).path);
    if (m_session)
        sendCueChange(change);
}

void PlaybackEngine::sendCueChange(const EntryTracker::CueChange& change)
{
    // Only a hint for the advance, which loads the file as usual without it:
    // nothing here may fail the caller.
    try {
        if (change.dropQueued)
            m_session->commandAsync({mpv::kPlaylistClear});
        if (change.queue)
            m_session->commandAsync({mpv::kLoadfile, engineTarget(m_cue.file()), mpv::kAppend}, change.reply);
    } catch (const KinoruError&) {
        if (change.queue)
            apply(m_tracker.loadReplied(change.reply, MPV_ERROR_COMMAND, -1));
    }
    // The cue path's boundary: it runs from the end of every move, where a
    // failure must not reach the caller.
    runReported(m_reporter, QStringLiteral("次のファイルの準備"), [this] {
        syncGapless();
        armHeardTimer();
    });
}

void PlaybackEngine::syncGapless()
{
    // On only while an entry is queued behind the current one: with nothing to
    // follow, the end of a file is then reported once all of its sound has played.
    // Off while the sound server is away: gapless sound would carry libmpv's
    // silent fallback over into the next file, which then stays silent when
    // the server is back; without it, the next file makes its output anew.
    m_cue.syncGapless(*m_session, m_tracker.cueQueued() && !m_session->soundLost());
}

void PlaybackEngine::stopInEngine()
{
    m_session->commandAsync({mpv::kStop});
    syncGapless();
    armHeardTimer();
}

void PlaybackEngine::play()
{
    const PlayingFile& file = m_tracker.file();
    if (!m_session || file.path.isEmpty())
        return;
    if (m_failedAsGiven)
        return;  // next and the advance play what they give: its failure shows already
    if (m_paused) {
        // On from where it was paused.
        m_paused = false;
        m_tracker.releaseClock(m_clock.elapsed());
    }
    if (!m_metafile.unreadPath().isEmpty()) {
        // A stop cut its read short: read from the start.
        clearMessage();
        openMetafile(m_metafile.unreadPath(), true);
        return;
    }
    if (file.phase == PlayingFile::Phase::Ended || file.phase == PlayingFile::Phase::Failed) {
        // The file stands at its end, or failed: open it again, from the start.
        clearMessage();
        if (m_metafile.isOpen()) {
            openMetafile(m_metafile.path(), true);
            return;
        }
        m_tracker.beginLoad(file.path, true);
        load();
        return;
    }
    m_tracker.setPlayWhenLoaded(true);
    if (!file.waitingForView) {
        m_session->reviveSoundOutput();
        m_session->setFlagAsync(mpv::kPause, false);
    }
    armHeardTimer();
    update();
}

void PlaybackEngine::pause()
{
    const PlayingFile& file = m_tracker.file();
    if (!m_session || file.phase != PlayingFile::Phase::Playing || !file.playWhenLoaded)
        return;
    m_paused = true;
    m_tracker.setPlayWhenLoaded(false);
    m_tracker.holdClock(m_clock.elapsed());
    if (!file.waitingForView)
        m_session->setFlagAsync(mpv::kPause, true);
    armHeardTimer();
    update();
}

void PlaybackEngine::togglePause()
{
    if (state() == PlaybackState::Playing)
        pause();
    else
        play();
}

PlaybackEngine::PlaybackState PlaybackEngine::state() const
{
    const PlayingFile& file = m_tracker.file();
    if (file.phase != PlayingFile::Phase::Playing)
        return PlaybackState::Stopped;
    if (file.playWhenLoaded)
        return PlaybackState::Playing;
    return m_paused ? PlaybackState::Paused : PlaybackState::Stopped;
}

void PlaybackEngine::stop()
{
    const PlayingFile& file = m_tracker.file();
    if (!m_session || file.path.isEmpty())
        return;
    // Stopped, a paused file goes back to its start all the same.
    m_paused = false;
    m_tracker.releaseClock(m_clock.elapsed());
    m_tracker.setPlayWhenLoaded(false);
    if (m_metafile.isReading()) {
        // Stopped while it is read: the read stops too, and play reads it again.
        m_metafile.stopRead();
        clearMessage();
        update();
        return;
    }
    if (file.phase != PlayingFile::Phase::Playing || file.waitingForView) {
        update();
        return;  // nothing is open; the next play starts from the start anyway
    }
    if (m_metafile.isOpen()) {
        // Its start is its first entry's: held there, and an entry that fails
        // meanwhile hands on to the next one held as well.
        follow(m_metafile.restart(), false);
        return;
    }
    if (file.isReadToEnd()) {
        // Read to its end while the last of its sound plays, with the cued entry
        // begun behind it: open it again, held at its start.
        m_tracker.beginLoad(file.path, false);
        load();
        return;
    }
    m_session->setFlagAsync(mpv::kPause, true);
    // A file still opening stands at its start already.
    if (file.isOpen())
        m_session->commandAsync({mpv::kSeek, mpv::kSeekZero, mpv::kAbsolute});
    update();
}

void PlaybackEngine::close()
{
    m_metafile.reset();
    clearMessage();
    m_paused = false;
    m_tracker.close();
    emit released();
    if (!m_session)
        return;
    stopInEngine();
    update();
}

void PlaybackEngine::setEndOfMediaHandler(PlayerComponent::EndOfMediaHandler handler)
{
    m_endOfMedia = std::move(handler);
}

void PlaybackEngine::setScaling(bool unscaled, double zoom)
{
    m_unscaled = unscaled;
    m_zoom = zoom;
    if (!m_session)
        return;  // set when libmpv is made
    // Queued, not waited for: while a file plays libmpv's core may be waiting
    // for this thread to take a frame.
    m_session->setFlagAsync(mpv::kVideoUnscaled, unscaled);
    m_session->setDoubleAsync(mpv::kVideoZoom, zoom);
}

void PlaybackEngine::setVolume(int percent, bool muted)
{
    percent = std::clamp(percent, 0, 100);
    if (percent == m_volume && muted == m_muted)
        return;
    m_volume = percent;
    m_muted = muted;
    emit volumeChanged(m_volume, m_muted);
    if (!m_session)
        return;  // set when libmpv is made
    try {
        m_session->setDoubleAsync(mpv::kVolume, m_volume);
        m_session->setFlagAsync(mpv::kMute, m_muted);
    } catch (const KinoruError& e) {
        showMessage(e.message());
    }
}

void PlaybackEngine::setSpeed(double speed)
{
    speed = std::clamp(speed, kSlowestSpeed, kFastestSpeed);
    if (speed == m_speed)
        return;
    m_speed = speed;
    if (m_session) {  // else set when libmpv is made
        try {
            m_session->setDoubleAsync(mpv::kSpeed, m_speed);
        } catch (const KinoruError& e) {
            showMessage(e.message());
        }
    }
    emit speedChanged(m_speed);
}

void PlaybackEngine::trackListChanged(const MediaTracks& tracks)
{
    if (tracks == m_tracks)
        return;
    m_tracks = tracks;
    emit tracksChanged(m_tracks);
}

void PlaybackEngine::selectAudioTrack(qint64 id)
{
    selectTrack(mpv::kAid, id);
}

void PlaybackEngine::selectSubtitleTrack(qint64 id)
{
    selectTrack(mpv::kSid, id);
}

void PlaybackEngine::selectTrack(const char* property, qint64 id)
{
    if (!m_session || !m_tracker.fileIsOpen())
        return;
    const QByteArray value = id > 0 ? QByteArray::number(id) : QByteArray(mpv::kNo);
    m_tracksChosen = true;
    try {
        m_session->setStringAsync(property, value.constData());
    } catch (const KinoruError& e) {
        showMessage(e.message());
    }
}

void PlaybackEngine::loadSubtitleFile(const QString& path)
{
    if (!m_session || !m_tracker.fileIsOpen())
        return;
    m_subtitleFile = path;
    m_tracksChosen = true;
    try {
        m_session->commandAsync({mpv::kSubAdd, toNativePath(path), mpv::kSubAddSelect}, kSubtitleFileReply);
    } catch (const KinoruError&) {
        emit subtitleFileFailed(path);
    }
}

void PlaybackEngine::seek(double seconds)
{
    sendSeek(seconds, mpv::kAbsolute);
}

void PlaybackEngine::seekBy(double seconds)
{
    sendSeek(seconds, mpv::kRelativeExact);
}

void PlaybackEngine::sendSeek(double seconds, const char* mode)
{
    if (m_controls != ControlsState::Open)
        return;
    try {
        m_session->commandAsync({mpv::kSeek, QByteArray::number(seconds, 'f', 3), mode});
        m_seeking = true;
    } catch (const KinoruError& e) {
        showMessage(e.message());
    }
}

double PlaybackEngine::position() const
{
    double seconds = -1;
    // A file held at its end, or one being replaced, is not the current file.
    if (!m_session || !m_tracker.fileIsOpen() || !m_session->readDouble(mpv::kTimePos, seconds))
        return -1;
    return seconds;
}

void PlaybackEngine::loadReplied(quint64 reply, int error, qint64 entryId)
{
    if (reply == kSubtitleFileReply) {
        if (error < 0)
            emit subtitleFileFailed(m_subtitleFile);
        return;
    }
    apply(m_tracker.loadReplied(reply, error, entryId));
}

void PlaybackEngine::fileStarted(qint64 entryId)
{
    m_engineIdle = false;
    m_session->reviveSoundOutput();
    apply(m_tracker.started(entryId));
}

void PlaybackEngine::fileLoaded()
{
    if (const PlayingFile* opened = m_tracker.loaded()) {
        if (opened == &m_tracker.file() && m_metafile.isOpen()) {
            // A metafile's entry has opened: it no longer counts as failing, and
            // the notice of its long open goes.
            m_metafile.entryOpened();
            clearMessage();
        }
        // The subtitles named like the file, looked up by name (libmpv's own
        // search lists the whole folder); a cued file gets its own as it opens.
        for (const QList<QByteArray>& add : subtitleAddCommands(opened->path))
            m_session->commandAsync(add);
    }
    apply({});
}

void PlaybackEngine::fileEnded(qint64 entryId, EntryTracker::EndReason reason, int error)
{
    apply(m_tracker.ended(entryId, reason, error));
}

void PlaybackEngine::engineIdle()
{
    m_engineIdle = true;
    apply(m_tracker.wentIdle());
}

void PlaybackEngine::seekDone()
{
    // libmpv restarts playing after every seek, also one of its own at a file's start.
    if (std::exchange(m_seeking, false))
        emit seekFinished();
}

void PlaybackEngine::videoOutputChanged(bool hasVideo, QSize size)
{
    m_hasVideo = hasVideo;
    if (size != m_videoSize) {
        m_videoSize = size;
        emit videoSizeChanged(size);
    }
    update();
}

void PlaybackEngine::timePosChanged(double seconds)
{
    apply(m_tracker.positionChanged(seconds, m_clock.elapsed()));
    // While the last of its sound plays, libmpv's time is that of the entry cued behind it.
    if (m_controls == ControlsState::Open && !m_seeking && m_tracker.fileIsOpen())
        emit positionChanged(seconds);
}

void PlaybackEngine::lengthChanged(double seconds)
{
    m_duration = seconds;
    if (m_controls == ControlsState::Open && m_tracker.fileIsOpen())
        emit durationChanged(m_duration);
}

void PlaybackEngine::seekabilityChanged(bool seekable)
{
    m_seekable = seekable;
    if (m_controls == ControlsState::Open && m_tracker.fileIsOpen())
        emit seekableChanged(m_seekable);
}

void PlaybackEngine::filePreloaded(quint64 hookId)
{
    // The file begun last is open and waits here, so its length and tracks are its own.
    double seconds = 0;
    if (m_session->readDouble(mpv::kDuration, seconds))
        m_tracker.durationChanged(seconds);
    m_tracker.videoTrackFound(m_session->hasVideoTrack());
    // Each file starts with libmpv's own choice of tracks: one chosen in the
    // file before would otherwise carry over to a file with the same tracks.
    // Only then: setting the tracks remakes the sound's chain, which would
    // undo a sound output revived at the file's start.
    if (m_tracksChosen) {
        m_tracksChosen = false;
        try {
            m_session->setStringNow(mpv::kAid, mpv::kAuto);
            m_session->setStringNow(mpv::kSid, mpv::kAuto);
        } catch (const KinoruError&) {
            // libmpv's choice stands; the file plays all the same.
        }
        m_session->reviveSoundOutput();
    }
    m_session->continueHook(hookId);
}

void PlaybackEngine::eofReached()
{
    apply(m_tracker.heldAtEnd());
}

void PlaybackEngine::settle()
{
    if (!m_session)
        return;
    syncGapless();
    apply(m_tracker.settle());
}

void PlaybackEngine::apply(const EntryTracker::Decision& decision)
{
    if (decision.stopEngine)
        stopInEngine();
    if (decision.failed)
        onFileFailed();
    update();
    if (decision.playedToEnd)
        onPlayedToEnd();
    armHeardTimer();
}

void PlaybackEngine::onFileFailed()
{
    // A metafile's entry that fails is followed by its next one; the metafile
    // ends after its last, or fails when nothing of it played.
    if (m_metafile.isOpen()) {
        // Played or held as the failed entry was: a stop stays a stop.
        follow(m_metafile.targetFailed(), m_tracker.file().playWhenLoaded);
        return;
    }
    // A MIDI song that its stream could not open says why; libmpv only knows that it failed.
    const QString reason = m_midiFailures.take(midiStreamUri(m_tracker.file().path));
    showMessage(reason.isEmpty() ? failureText(m_tracker.file()) : reason);
    emit failed();
}

void PlaybackEngine::onPlayedToEnd()
{
    // A metafile's entry is followed by its next one; the metafile ends after its last.
    if (m_metafile.isOpen()) {
        follow(m_metafile.targetPlayedToEnd(), m_tracker.file().playWhenLoaded);
        return;
    }
    raiseEndOfMedia();
}

void PlaybackEngine::armHeardTimer()
{
    const qint64 due = m_tracker.heardEndDueMs();
    if (due < 0)
        m_heardTimer.stop();
    else
        m_heardTimer.start(int(std::max<qint64>(0, due - m_clock.elapsed())));
}

void PlaybackEngine::raiseEndOfMedia()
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
    if (m_tracker.strayEntryPlaying())
        stopInEngine();
}

void PlaybackEngine::update()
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
    if (shown != m_videoShown) {
        m_videoShown = shown;
        emit videoShownChanged(shown);
    }
    const PlaybackState now = state();
    if (now != m_state) {
        m_state = now;
        emit stateChanged(now);
    }
}

void PlaybackEngine::updateControls()
{
    // The controls follow a file that is open and not over, the last of its
    // sound included.
    const PlayingFile& file = m_tracker.file();
    const bool open = m_session && file.phase == PlayingFile::Phase::Playing && !file.waitingForView
                      && (file.isOpen() || file.isReadToEnd());
    ControlsState state = ControlsState::Closed;
    if (open)
        state = ControlsState::Open;
    else if (file.phase == PlayingFile::Phase::Ended)
        state = ControlsState::HeldAtEnd;
    if (state == m_controls)
        return;
    m_controls = state;
    m_seeking = false;
    emit controlsChanged(state);
    if (state == ControlsState::Open && m_tracker.fileIsOpen()) {
        emit durationChanged(m_duration);
        emit seekableChanged(m_seekable);
    }
}

void PlaybackEngine::showMessage(const QString& text)
{
    m_messageShown = true;
    emit messageShown(text);
}

void PlaybackEngine::clearMessage()
{
    if (!m_messageShown)
        return;
    m_messageShown = false;
    emit messageCleared();
}

} // namespace kinoru
