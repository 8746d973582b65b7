#include "MprisWindowBackend.h"

#include "CommandDispatcher.h"
#include "Commands.h"
#include "platform/NativePath.h"
#include "playback/MediaPlayerWidget.h"
#include "playback/MpvApi.h"
#include "playback/MpvNames.h"
#include "playback/PlayerControlsBar.h"
#include "playlist/FileTitle.h"
#include "playlist/PlaylistModel.h"
#include "playlist/PlaylistStore.h"

#include <QAbstractSlider>
#include <QDateTime>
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
    m_stateTimer.setInterval(kStateReadMs);
    connect(&m_stateTimer, &QTimer::timeout, this, &MprisWindowBackend::readState);
    // The controls' volume, moved by the user or by setVolume.
    if (auto* slider = m_player.controlsBar()->findChild<QAbstractSlider*>(QStringLiteral("volume")))
        connect(slider, &QAbstractSlider::valueChanged, this, &MprisWindowBackend::volumeChanged);
}

void MprisWindowBackend::start()
{
    listEdited();
    m_last = read();
    m_lastReadMs = QDateTime::currentMSecsSinceEpoch();
    m_stateTimer.start();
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
    m_last.positionUs = -1;  // another file: its position is no seek
    readState();
}

MprisWindowBackend::Reading MprisWindowBackend::read() const
{
    Reading reading;
    const double seconds = m_player.position();
    mpv_handle* handle = m_player.mpvHandle();
    if (seconds < 0 || !handle)
        return reading;  // no file open: stopped
    reading.positionUs = qint64(std::llround(seconds * kUsPerSecond));
    try {
        const MpvApi& api = mpvApi();  // loaded already: the player has its handle
        int paused = 0;
        double duration = 0;
        int seekable = 0;
        api.get_property(handle, mpv::kPause, MPV_FORMAT_FLAG, &paused);
        if (api.get_property(handle, mpv::kDuration, MPV_FORMAT_DOUBLE, &duration) >= 0 && std::isfinite(duration)
            && duration > 0)
            reading.lengthUs = qint64(std::llround(duration * kUsPerSecond));
        api.get_property(handle, mpv::kSeekable, MPV_FORMAT_FLAG, &seekable);
        reading.seekable = seekable != 0;
        // 停止 holds the file paused at its start; a real pause is told apart by the player's own pause.
        if (!paused)
            reading.state = MprisPlaybackState::Playing;
        else if (m_pause.isPaused && m_pause.isPaused())
            reading.state = MprisPlaybackState::Paused;
    } catch (const std::exception&) {
        reading.positionUs = -1;
    }
    return reading;
}

void MprisWindowBackend::readState()
{
    const Reading now = read();
    const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
    const Reading before = m_last;
    const qint64 elapsedUs = (nowMs - m_lastReadMs) * 1000;
    m_last = now;
    m_lastReadMs = nowMs;
    if (now.state != before.state)
        emit playbackStateChanged();
    if (now.lengthUs != before.lengthUs || now.seekable != before.seekable)
        emit lengthChanged();
    if (now.positionUs >= 0 && before.positionUs >= 0) {
        const qint64 expected =
            before.positionUs + (before.state == MprisPlaybackState::Playing ? elapsedUs : 0);
        if (std::llabs(now.positionUs - expected) > kJumpUs)
            emit seeked(now.positionUs);
    }
}

MprisPlaybackState MprisWindowBackend::playbackState() const
{
    return read().state;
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
    return std::max<qint64>(0, read().positionUs);
}

qint64 MprisWindowBackend::lengthUs() const
{
    return read().lengthUs;
}

double MprisWindowBackend::volume() const
{
    const auto* slider = m_player.controlsBar()->findChild<QAbstractSlider*>(QStringLiteral("volume"));
    return slider ? slider->value() / 100.0 : 1.0;
}

bool MprisWindowBackend::canPause() const
{
    return bool(m_pause.toggle);
}

bool MprisWindowBackend::canSeek() const
{
    const Reading now = read();
    return now.positionUs >= 0 && now.seekable;
}

void MprisWindowBackend::runMenuEntry(QStringView name)
{
    for (const MenuItem& entry : kMenuTree) {
        if (entry.kind == MenuKind::Entry && entry.name == name) {
            m_dispatcher.menuClick(entry);
            break;
        }
    }
    readState();
}

void MprisWindowBackend::next()
{
    runMenuEntry(u"next");
}

void MprisWindowBackend::previous()
{
    runMenuEntry(u"back");
}

void MprisWindowBackend::play()
{
    runMenuEntry(u"play");
}

void MprisWindowBackend::pause()
{
    if (m_pause.toggle && read().state == MprisPlaybackState::Playing) {
        m_pause.toggle();
        readState();
    }
}

void MprisWindowBackend::playPause()
{
    if (m_pause.toggle && read().state != MprisPlaybackState::Stopped) {
        m_pause.toggle();
        readState();
        return;
    }
    if (read().state != MprisPlaybackState::Playing)
        play();
}

void MprisWindowBackend::stop()
{
    runMenuEntry(u"stop");
}

void MprisWindowBackend::setPositionUs(qint64 us)
{
    // As a click on the position bar asks for it.
    emit m_player.controlsBar()->seekRequested(double(us) / kUsPerSecond);
    m_last.positionUs = us;
    m_lastReadMs = QDateTime::currentMSecsSinceEpoch();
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
    readState();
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
    runMenuEntry(u"exit");
}

} // namespace kinoru
