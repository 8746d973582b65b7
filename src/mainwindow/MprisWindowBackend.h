#pragma once
// The desktop's media controls on the real program: every command runs through
// the dispatcher as the menu entry of the same name does (次のファイル, 前のファイル,
// 再生, 停止, Kinoruを終了) or as the list's double-click (GoTo), so the caption,
// the wrap-around and the failure rule are the menus' own. Seeking and the volume
// go the way the player's controls send them.
//
// Track ids: a TrackIdList parallel to the store's entries, brought in line by
// listEdited() after every edit of the list. The current entry is the store's
// current slot (lngNowIndex), as 次のファイル counts from it.
//
// The state, the position, the length and the seekability are the player's
// engine's, as its signals report them once started: nothing here asks libmpv,
// so no call from the bus waits on it. The pause is the player's own.
#include "mpris/MprisBackend.h"
#include "mpris/TrackIdList.h"
#include "playback/PlaybackEngine.h"

#include <QElapsedTimer>

class QWidget;

namespace kinoru {

class CommandDispatcher;
class MediaPlayerWidget;
class PlaylistModel;
struct PlaylistStore;

class MprisWindowBackend : public MprisBackend {
    Q_OBJECT
public:
    MprisWindowBackend(const PlaylistStore& store, PlaylistModel& model, CommandDispatcher& dispatcher,
                       MediaPlayerWidget& player, QWidget& window);

    // Starts following the player's state.
    void start();
    // Run after every edit of the list.
    void listEdited();
    // Run after every move of the current position.
    void currentMoved();

    MprisPlaybackState playbackState() const override;
    std::vector<MprisTrack> tracks() const override;
    qint32 trackCount() const override;
    MprisTrack currentTrack() const override;
    qint64 positionUs() const override;
    qint64 lengthUs() const override;
    double volume() const override;
    bool canPause() const override;
    bool canSeek() const override;

    void next() override;
    void previous() override;
    void play() override;
    void pause() override;
    void playPause() override;
    void stop() override;
    void setPositionUs(qint64 us) override;
    void setVolume(double volume) override;
    void goTo(quint64 id) override;
    void raise() override;
    void quit() override;

private:
    void onState(PlaybackEngine::PlaybackState state);
    void onControls(PlaybackEngine::ControlsState state);
    void onPosition(double seconds);
    void onDuration(double seconds);
    void onSeekable(bool seekable);
    MprisTrack trackAt(qint32 index) const;

    const PlaylistStore& m_store;
    PlaylistModel& m_model;
    CommandDispatcher& m_dispatcher;
    MediaPlayerWidget& m_player;
    QWidget& m_window;
    TrackIdList m_ids;
    // The engine's last reports.
    PlaybackEngine::PlaybackState m_state = PlaybackEngine::PlaybackState::Stopped;
    bool m_open = false;        // a file is open (position, length and seeking follow it)
    qint64 m_positionUs = -1;   // -1 while no position was reported for the open file
    qint64 m_lengthUs = 0;
    bool m_seekable = false;
    QElapsedTimer m_sincePosition;  // since m_positionUs was reported
};

} // namespace kinoru
