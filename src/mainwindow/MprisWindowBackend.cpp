#include "MprisWindowBackend.h"

#include "CommandDispatcher.h"
#include "platform/NativePath.h"
#include "playback/MediaPlayerWidget.h"
#include "playback/PlayerControlsBar.h"
#include "playlist/FileTitle.h"
#include "playlist/PlaylistModel.h"
#include "playlist/PlaylistStore.h"

#include <QAbstractSlider>
#include <QDir>
#include <QUrl>
#include <QWidget>
#include <cmath>
#include <span>

namespace kinoru {

namespace {

constexpr qint64 kUsPerSecond = 1'000'000;
// A position further than this from where playing would have brought it was sought.
constexpr qint64 kJumpUs = 1'500'000;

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
                                       CommandDispatcher& dispatcher, MediaPlayerWidget& player, QWidget& window)
    : m_store(store), m_model(model), m_dispatcher(dispatcher), m_player(player), m_window(window)
{
    // The controls' volume, moved by the user or by setVolume.
    if (auto* slider = m_player.controlsBar()->findChild<QAbstractSlider*>(QStringLiteral("volume")))
        connect(slider, &QAbstractSlider::valueChanged, this, &MprisWindowBackend::volumeChanged);
}

void MprisWindowBackend::start()
{
    listEdited();
    const PlaybackEngine& engine = m_player.engine();
    m_state = engine.state();
    connect(&engine, &PlaybackEngine::stateChanged, this, &MprisWindowBackend::onState);
    connect(&engine, &PlaybackEngine::controlsChanged, this, &MprisWindowBackend::onControls);
    connect(&engine, &PlaybackEngine::positionChanged, this, &MprisWindowBackend::onPosition);
    connect(&engine, &PlaybackEngine::durationChanged, this, &MprisWindowBackend::onDuration);
    connect(&engine, &PlaybackEngine::seekableChanged, this, &MprisWindowBackend::onSeekable);
}

void MprisWindowBackend::listEdited()
{
    const std::span<const QString> entries(m_store.strFiles.data() + 1, size_t(m_store.lngFileCount));
    for (const TrackIdList::Edit& edit : m_ids.follow(entries)) {
        switch (edit.kind) {
        case TrackIdList::Edit::Kind::Added: emit trackAdded(edit.id, edit.afterId); break;
        case TrackIdList::Edit::Kind::Removed: emit trackRemoved(edit.id); break;
        case TrackIdList::Edit::Kind::Replaced: emit tracksReplaced(); break;
        }
    }
    // The current slot may hold another entry now.
    emit currentTrackChanged();
}

void MprisWindowBackend::currentMoved()
{
    emit currentTrackChanged();
    m_positionUs = -1;  // another file: its first position is no seek
}

void MprisWindowBackend::onState(PlaybackEngine::PlaybackState state)
{
    // The position stood still until now, or stands still from now on.
    if (m_positionUs >= 0 && m_state == PlaybackEngine::PlaybackState::Playing)
        m_positionUs += m_sincePosition.elapsed() * 1000;
    m_sincePosition.start();
    m_state = state;
    emit playbackStateChanged();
}

void MprisWindowBackend::onControls(PlaybackEngine::ControlsState state)
{
    m_open = state == PlaybackEngine::ControlsState::Open;
    if (state != PlaybackEngine::ControlsState::Closed)
        return;
    m_positionUs = -1;
    const bool changed = m_lengthUs != 0 || m_seekable;
    m_lengthUs = 0;
    m_seekable = false;
    if (changed)
        emit lengthChanged();
}

void MprisWindowBackend::onPosition(double seconds)
{
    const qint64 now = qint64(std::llround(seconds * kUsPerSecond));
    if (m_positionUs >= 0) {
        // Where playing would have brought the last position by now.
        const bool advancing = m_state == PlaybackEngine::PlaybackState::Playing;
        const qint64 expected = m_positionUs + (advancing ? m_sincePosition.elapsed() * 1000 : 0);
        if (std::llabs(now - expected) > kJumpUs)
            emit seeked(now);
    }
    m_positionUs = now;
    m_sincePosition.start();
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

MprisTrack MprisWindowBackend::trackAt(qint32 index) const
{
    const quint64 id = m_ids.idAt(index);
    if (id == 0 || index >= m_store.lngFileCount)
        return {};
    const QString& path = m_store.strFiles[size_t(index) + 1];
    return {id, shownTitle(path), fileUri(path)};
}

std::vector<MprisTrack> MprisWindowBackend::tracks() const
{
    std::vector<MprisTrack> all;
    all.reserve(size_t(m_ids.size()));
    for (qint32 i = 0; i < m_ids.size(); ++i)
        all.push_back(trackAt(i));
    return all;
}

qint32 MprisWindowBackend::trackCount() const
{
    return m_ids.size();
}

MprisTrack MprisWindowBackend::currentTrack() const
{
    return trackAt(m_store.lngNowIndex - 1);
}

qint64 MprisWindowBackend::positionUs() const
{
    if (!m_open || m_positionUs < 0)
        return 0;
    // Reported at every frame while playing; between two, as far as playing brought it.
    const bool advancing = m_state == PlaybackEngine::PlaybackState::Playing;
    const qint64 since = advancing ? m_sincePosition.elapsed() * 1000 : 0;
    return m_lengthUs > 0 ? std::min(m_positionUs + since, m_lengthUs) : m_positionUs + since;
}

qint64 MprisWindowBackend::lengthUs() const
{
    return m_lengthUs;
}

double MprisWindowBackend::volume() const
{
    const auto* slider = m_player.controlsBar()->findChild<QAbstractSlider*>(QStringLiteral("volume"));
    return slider ? slider->value() / 100.0 : 1.0;
}

bool MprisWindowBackend::canPause() const
{
    return true;
}

bool MprisWindowBackend::canSeek() const
{
    return m_open && m_seekable;
}

void MprisWindowBackend::next()
{
    m_dispatcher.menuEntryClick(u"next");
}

void MprisWindowBackend::previous()
{
    m_dispatcher.menuEntryClick(u"back");
}

void MprisWindowBackend::play()
{
    m_dispatcher.menuEntryClick(u"play");
}

void MprisWindowBackend::pause()
{
    m_player.pause();  // does nothing unless a file plays
}

void MprisWindowBackend::playPause()
{
    // Playing pauses; anything else plays as the menu's 再生 does (on from a pause).
    if (m_player.playbackState() == PlaybackEngine::PlaybackState::Playing)
        m_player.pause();
    else
        play();
}

void MprisWindowBackend::stop()
{
    m_dispatcher.menuEntryClick(u"stop");
}

void MprisWindowBackend::setPositionUs(qint64 us)
{
    // As a click on the position bar asks for it.
    emit m_player.controlsBar()->seekRequested(double(us) / kUsPerSecond);
    if (!m_open)
        return;
    m_positionUs = us;
    m_sincePosition.start();
    emit seeked(us);
}

void MprisWindowBackend::setVolume(double volume)
{
    // As a move of the controls' volume: the bar shows it, the player takes it.
    const int percent = int(std::lround(std::clamp(volume, 0.0, 1.0) * 100));
    PlayerControlsBar* bar = m_player.controlsBar();
    bar->setVolume(percent);
    emit bar->volumeChanged(percent);
}

void MprisWindowBackend::goTo(quint64 id)
{
    const qint32 index = m_ids.indexOf(id);
    if (index < 0)
        return;
    // The line selected, then opened as a double-click opens it.
    m_model.flush();
    const QModelIndex row = m_model.index(index);
    m_model.selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
    m_dispatcher.List1_DblClick();
}

void MprisWindowBackend::raise()
{
    if (m_window.isMinimized())
        m_window.showNormal();
    m_window.show();
    m_window.raise();
    m_window.activateWindow();
}

void MprisWindowBackend::quit()
{
    m_dispatcher.menuEntryClick(u"exit");
}

} // namespace kinoru
