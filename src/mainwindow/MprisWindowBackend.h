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
// The player tells nothing of its state, so while started the backend reads it
// twice a second (whether a file is open and playing, its length, where it
// stands) and reports what changed.
#include "mpris/MprisBackend.h"
#include "mpris/TrackIdList.h"

#include <QTimer>
#include <functional>

class QWidget;

namespace kinoru {

class CommandDispatcher;
class MediaPlayerWidget;
class PlaylistModel;
struct PlaylistStore;

class MprisWindowBackend : public MprisBackend {
    Q_OBJECT
public:
    static constexpr int kStateReadMs = 500;

    // The player's pause, where it has one: pause toggles it and isPaused tells
    // a paused file from a stopped one.
    struct PauseControl {
        std::function<void()> toggle;
        std::function<bool()> isPaused;
    };

    MprisWindowBackend(const PlaylistStore& store, PlaylistModel& model, CommandDispatcher& dispatcher,
                       MediaPlayerWidget& player, QWidget& window);

    // Starts following the player's state.
    void start();
    // Run after every edit of the list.
    void listEdited();
    // Run after every move of the current position.
    void currentMoved();
    // Until set, Pause does nothing, CanPause is false and PlayPause only plays.
    void setPauseControl(PauseControl control) { m_pause = std::move(control); }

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
    // The state as last read from the player.
    struct Reading {
        MprisPlaybackState state = MprisPlaybackState::Stopped;
        qint64 lengthUs = 0;
        bool seekable = false;
        qint64 positionUs = -1;
    };
    Reading read() const;
    void readState();
    // Runs the menu entry of this name, as a click on it does.
    void runMenuEntry(QStringView name);
    MprisTrack trackAt(qint32 index) const;

    const PlaylistStore& m_store;
    PlaylistModel& m_model;
    CommandDispatcher& m_dispatcher;
    MediaPlayerWidget& m_player;
    QWidget& m_window;
    TrackIdList m_ids;
    PauseControl m_pause;
    QTimer m_stateTimer;
    Reading m_last;
    qint64 m_lastReadMs = 0;
};

} // namespace kinoru
