#include "MprisWindowBackend.h"

#include "CommandDispatcher.h"
#include "TagReader.h"
#include "platform/NativePath.h"
#include "playback/MediaPlayerWidget.h"
#include "engine/PlaybackSpeeds.h"
#include "playlist/FileTitle.h"
#include "playlist/Navigation.h"
#include "playlist/PlayingEntry.h"
#include "playlist/PlaylistModel.h"
#include "playlist/PlaylistStore.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>
#include <QWidget>
#include <cmath>

namespace kinoru {

namespace {

constexpr qint64 kUsPerSecond = 1'000'000;
// The queued commands run for at most this long in one turn of the event loop,
// so the window keeps answering while many arrive.
constexpr qint64 kDrainSliceMs = 20;

// The line's title as the list shows it: bytes that are not UTF-8 as the replacement character.
QString shownTitle(const QString& path)
{
    QString title = FileTitle(path).toString();
    for (qsizetype i = 0; i < title.size(); ++i) {
        const char16_t c = title[i].unicode();
        if (c >= 0xDC80 && c <= 0xDCFF && !(i > 0 && title[i - 1].isHighSurrogate()))
            title[i] = QChar::ReplacementCharacter;
    }
    return title;
}

// A file URI of the path's exact bytes on disk.
QString fileUri(const QString& path)
{
    const QString absolute = QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path);
    return QStringLiteral("file://") + QString::fromLatin1(QUrl::toPercentEncoding(toNativePath(absolute), "/"));
}

} // namespace

MprisWindowBackend::MprisWindowBackend(const PlaylistStore& store, PlaylistModel& model,
                                       CommandDispatcher& dispatcher, const Navigation& navigation,
                                       const PlayingEntry& playingEntry, MediaPlayerWidget& player, QWidget& window)
    : m_store(store), m_model(model), m_dispatcher(dispatcher), m_navigation(navigation),
      m_playingEntry(playingEntry), m_player(player), m_window(window), m_tags(std::make_unique<TagReader>())
{
    m_drainTimer.setSingleShot(true);
    m_drainTimer.setInterval(0);
    connect(&m_drainTimer, &QTimer::timeout, this, &MprisWindowBackend::drain);
    connect(m_tags.get(), &TagReader::tagsRead, this,
            [this](quint64 id, const QString& artist, const QString& album, const QByteArray& cover,
                   const QString& coverSuffix) {
                MprisTrack tagged = track(id);
                tagged.artist = artist;
                tagged.album = album;
                if (id == m_held.id && !cover.isEmpty())
                    tagged.artUrl = keepCover(cover, coverSuffix);
                onTags(id, tagged);
            });
}

MprisWindowBackend::~MprisWindowBackend() = default;

void MprisWindowBackend::start()
{
    listEdited();
    PlaybackEngine& engine = m_player.engine();
    m_state = engine.state();
    connect(&engine, &PlaybackEngine::stateChanged, this, &MprisWindowBackend::onState);
    connect(&engine, &PlaybackEngine::controlsChanged, this, &MprisWindowBackend::onControls);
    connect(&engine, &PlaybackEngine::positionChanged, this, &MprisWindowBackend::onPosition);
    connect(&engine, &PlaybackEngine::durationChanged, this, &MprisWindowBackend::onDuration);
    connect(&engine, &PlaybackEngine::seekableChanged, this, &MprisWindowBackend::onSeekable);
    connect(&engine, &PlaybackEngine::volumeChanged, this, &MprisWindowBackend::volumeChanged);
    connect(&engine, &PlaybackEngine::speedChanged, this, &MprisWindowBackend::rateChanged);
    connect(&engine, &PlaybackEngine::seekFinished, this, [this] { m_seekPending = true; });
    connect(&engine, &PlaybackEngine::failed, this, [this] {
        m_failed = true;
        emit capabilitiesChanged();
    });
}

// --- The list and the current entry.

void MprisWindowBackend::listEdited()
{
    const std::span<const QString> entries(m_store.strFiles.data() + 1, size_t(m_store.lngFileCount));
    for (const TrackIdList::Edit& edit : m_ids.follow(entries)) {
        switch (edit.kind) {
        case TrackIdList::Edit::Kind::Added: emit trackAdded(edit.id, edit.afterId); break;
        case TrackIdList::Edit::Kind::Removed:
            m_tracks.remove(edit.id);
            emit trackRemoved(edit.id);
            break;
        case TrackIdList::Edit::Kind::Replaced:
            m_tracks.clear();
            emit tracksReplaced();
            break;
        }
    }
    m_indexValid = false;
    syncHeld();
    // What next and previous would give may differ now.
    emit capabilitiesChanged();
}

void MprisWindowBackend::playingEntryMoved()
{
    syncHeld();
    emit capabilitiesChanged();
}

void MprisWindowBackend::syncHeld()
{
    // The ids are in line with the list here, so the marked line names its entry.
    quint64 id = m_held.id;
    if (!m_playingEntry.holdsFile())
        id = 0;
    else if (m_playingEntry.slot() > 0)
        id = m_ids.idAt(m_playingEntry.slot() - 1);
    // Otherwise the file plays on after its line left: it stays current.
    if (id == m_held.id)
        return;
    m_held = id == 0 ? MprisTrack{} : track(id);
    m_cover.reset();  // the cover of the track before goes with it
    m_failed = false;
    m_positionUs = -1;  // another file: its first position is no seek
    m_seekPending = false;
    if (id != 0) {
        const qint32 index = indexOf(id);
        if (index >= 0)
            m_tags->read(id, m_ids.pathAt(index));
    }
    emit currentTrackChanged();
}

QString MprisWindowBackend::keepCover(const QByteArray& cover, const QString& suffix)
{
    // Under the runtime folder (never the home folder), removed with the file
    // object: at the next track and at exit.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return {};
    auto file = std::make_unique<QTemporaryFile>(folder + QStringLiteral("/kinoru-cover-XXXXXX.") + suffix);
    if (!file->open() || file->write(cover) != cover.size() || !file->flush())
        return {};
    m_cover = std::move(file);
    return QUrl::fromLocalFile(m_cover->fileName()).toString();
}

void MprisWindowBackend::onTags(quint64 id, const MprisTrack& tagged)
{
    if (tagged.id == 0 || (tagged.artist.isEmpty() && tagged.album.isEmpty() && tagged.artUrl.isEmpty()))
        return;
    if (m_tracks.contains(id)) {
        MprisTrack kept = tagged;
        kept.artUrl.clear();  // the cover file lives only while its track is current
        m_tracks.insert(id, kept);
    }
    if (id == m_held.id) {
        m_held = tagged;
        emit currentTrackChanged();
    }
    emit trackMetadataChanged(id);
}

qint32 MprisWindowBackend::indexOf(quint64 id) const
{
    if (!m_indexValid) {
        m_indexById.clear();
        const std::span<const quint64> ids = m_ids.ids();
        m_indexById.reserve(qsizetype(ids.size()));
        for (size_t i = 0; i < ids.size(); ++i)
            m_indexById.insert(ids[i], qint32(i));
        m_indexValid = true;
    }
    return m_indexById.value(id, -1);
}

MprisTrack MprisWindowBackend::makeTrack(quint64 id, const QString& path) const
{
    return {id, shownTitle(path), fileUri(path), {}, {}, {}};
}

std::span<const quint64> MprisWindowBackend::trackIds() const
{
    return m_ids.ids();
}

MprisTrack MprisWindowBackend::track(quint64 id) const
{
    if (id == 0)
        return {};
    if (id == m_held.id)
        return m_held;
    const auto cached = m_tracks.constFind(id);
    if (cached != m_tracks.constEnd())
        return *cached;
    const qint32 index = indexOf(id);
    if (index < 0)
        return {};
    return *m_tracks.insert(id, makeTrack(id, m_ids.pathAt(index)));
}

MprisTrack MprisWindowBackend::currentTrack() const
{
    return m_held;
}

// --- What each command would do.

bool MprisWindowBackend::canGoNext() const
{
    const qint32 t = m_navigation.nextSlot();
    return t != 0 && t != m_playingEntry.slot();
}

bool MprisWindowBackend::canGoPrevious() const
{
    const qint32 t = m_navigation.previousSlot();
    return t != 0 && t != m_playingEntry.slot();
}

bool MprisWindowBackend::canPlay() const
{
    // Play acts on the file the player holds; one that failed shows its message instead.
    return m_player.engine().holdsFile() && !m_failed;
}

bool MprisWindowBackend::canPause() const
{
    // A property of the file, not of the moment: MPRIS keeps it true while
    // paused, where Pause has nothing left to do, so a panel's play-pause
    // button stays live.
    return canPlay() && (m_state == PlaybackEngine::PlaybackState::Playing ||
                         m_state == PlaybackEngine::PlaybackState::Paused);
}

bool MprisWindowBackend::canSeek() const
{
    return m_open && m_seekable;
}

// --- The engine's reports.

void MprisWindowBackend::onState(PlaybackEngine::PlaybackState state)
{
    // The position stood still until now, or stands still from now on.
    if (m_positionUs >= 0 && m_state == PlaybackEngine::PlaybackState::Playing)
        m_positionUs += m_sincePosition.elapsed() * 1000;
    m_sincePosition.start();
    m_state = state;
    if (state == PlaybackEngine::PlaybackState::Playing)
        m_failed = false;
    emit playbackStateChanged();
    emit capabilitiesChanged();
}

void MprisWindowBackend::onControls(PlaybackEngine::ControlsState state)
{
    m_open = state == PlaybackEngine::ControlsState::Open;
    emit capabilitiesChanged();
    if (state != PlaybackEngine::ControlsState::Closed)
        return;
    m_positionUs = -1;
    m_seekPending = false;
    const bool changed = m_lengthUs != 0 || m_seekable;
    m_lengthUs = 0;
    m_seekable = false;
    if (changed)
        emit lengthChanged();
}

void MprisWindowBackend::onPosition(double seconds)
{
    const qint64 now = qint64(std::llround(seconds * kUsPerSecond));
    m_positionUs = now;
    m_sincePosition.start();
    // The first position after a seek, however short, is where it went.
    if (std::exchange(m_seekPending, false))
        emit seeked(now);
}

void MprisWindowBackend::onDuration(double seconds)
{
    const qint64 length = std::isfinite(seconds) && seconds > 0 ? qint64(std::llround(seconds * kUsPerSecond)) : 0;
    if (length == m_lengthUs)
        return;
    m_lengthUs = length;
    emit lengthChanged();
}

void MprisWindowBackend::onSeekable(bool seekable)
{
    if (seekable == m_seekable)
        return;
    m_seekable = seekable;
    emit lengthChanged();
}

MprisPlaybackState MprisWindowBackend::playbackState() const
{
    switch (m_state) {
    case PlaybackEngine::PlaybackState::Playing: return MprisPlaybackState::Playing;
    case PlaybackEngine::PlaybackState::Paused: return MprisPlaybackState::Paused;
    case PlaybackEngine::PlaybackState::Stopped: break;
    }
    return MprisPlaybackState::Stopped;
}

qint64 MprisWindowBackend::positionUs() const
{
    if (!m_open || m_positionUs < 0)
        return 0;
    // Reported at every frame while playing; between two, as far as playing at its speed brought it.
    const bool advancing = m_state == PlaybackEngine::PlaybackState::Playing;
    const qint64 since = advancing ? qint64(double(m_sincePosition.elapsed()) * 1000 * rate()) : 0;
    return m_lengthUs > 0 ? std::min(m_positionUs + since, m_lengthUs) : m_positionUs + since;
}

qint64 MprisWindowBackend::lengthUs() const
{
    return m_lengthUs;
}

double MprisWindowBackend::volume() const
{
    const PlaybackEngine& engine = m_player.engine();
    return engine.muted() ? 0.0 : engine.volume() / 100.0;
}

double MprisWindowBackend::rate() const
{
    return m_player.engine().speed();
}

double MprisWindowBackend::minimumRate() const
{
    return kSlowestSpeed;
}

double MprisWindowBackend::maximumRate() const
{
    return kFastestSpeed;
}

// --- The commands, each queued behind the call that asked for it.

void MprisWindowBackend::post(std::function<void()> command)
{
    if (m_commands.size() >= kMaxQueuedCommands)
        return;
    m_commands.push_back(std::move(command));
    if (!m_drainTimer.isActive())
        m_drainTimer.start();
}

void MprisWindowBackend::drain()
{
    // A command that waits in an event loop of its own lets this run again meanwhile:
    // the rest wait until it is over.
    if (m_running)
        return;
    m_running = true;
    QElapsedTimer slice;
    slice.start();
    while (!m_commands.empty() && slice.elapsed() < kDrainSliceMs) {
        const std::function<void()> command = std::move(m_commands.front());
        m_commands.pop_front();
        command();
    }
    m_running = false;
    if (!m_commands.empty())
        m_drainTimer.start();
}

void MprisWindowBackend::command(Operation operation, double seconds)
{
    m_dispatcher.runOperation(operation, OnFailure::SkipStatement, operationName(operation), 0, seconds);
}

void MprisWindowBackend::step(Operation operation)
{
    // "If playback is paused or stopped, it remains that way": the file is given, then held.
    const PlaybackEngine::PlaybackState before = m_player.engine().state();
    command(operation);
    if (before == PlaybackEngine::PlaybackState::Paused)
        command(Operation::Pause);
    else if (before == PlaybackEngine::PlaybackState::Stopped)
        command(Operation::MediaStop);
}

void MprisWindowBackend::next()
{
    post([this] { step(Operation::PlayNext); });
}

void MprisWindowBackend::previous()
{
    post([this] { step(Operation::PlayPrev); });
}

void MprisWindowBackend::play()
{
    post([this] { command(Operation::MediaPlay); });
}

void MprisWindowBackend::pause()
{
    post([this] { command(Operation::Pause); });
}

void MprisWindowBackend::playPause()
{
    post([this] { command(Operation::TogglePause); });
}

void MprisWindowBackend::stop()
{
    post([this] { command(Operation::MediaStop); });
}

void MprisWindowBackend::setPositionUs(qint64 us)
{
    post([this, us] { command(Operation::SeekTo, double(us) / kUsPerSecond); });
}

void MprisWindowBackend::setRate(double rate)
{
    m_player.chooseSpeed(rate);
}

void MprisWindowBackend::setVolume(double volume)
{
    // What is written is what reads back: a volume above 0 ends a mute.
    const int percent = int(std::lround(std::clamp(volume, 0.0, 1.0) * 100));
    PlaybackEngine& engine = m_player.engine();
    engine.setVolume(percent, engine.muted() && percent == 0);
}

void MprisWindowBackend::goTo(quint64 id)
{
    post([this, id] {
        const qint32 index = indexOf(id);
        if (index < 0)
            return;
        // The line selected, then opened as a double-click opens it.
        m_model.flush();
        m_model.selectionModel()->setCurrentIndex(m_model.index(index), QItemSelectionModel::ClearAndSelect);
        command(Operation::PlaySelected);
    });
}

void MprisWindowBackend::raise()
{
    post([this] {
        if (m_window.isMinimized())
            m_window.showNormal();
        m_window.show();
        m_window.raise();
        m_window.activateWindow();
    });
}

void MprisWindowBackend::quit()
{
    post([this] { command(Operation::Quit); });
}

} // namespace kinoru
