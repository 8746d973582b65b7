#pragma once
// The desktop's media controls on the real program. Every command reaches its
// Operation through the dispatcher under the lower toolbar's failure rule (a file
// that fails shows its message where the picture would; no box), queued behind
// the call that asked for it: the call is answered at once, and one command
// never runs inside another, however many arrive.
//
// The current track is the entry whose file the player holds (PlayingEntry), as
// the list marks it; its metadata stays while the file plays on after its line
// was removed or the list cleared. Next and previous count from the slot rule
// (Navigation::nextSlot, previousSlot); the Can properties say whether each
// command would change anything.
//
// The current track's artist, album and cover picture come from the file's own
// tags, read on a thread of their own; the cover is offered as a file under the
// runtime folder, removed when the track changes and at exit.
//
// Track ids: a TrackIdList parallel to the store's entries, brought in line by
// listEdited() after every edit of the list; each entry's metadata is made when
// first asked for and kept until the entry leaves the list.
//
// The state, the position, the length, the seekability, the volume and the
// speed (Rate, within the offered speeds) are the player's engine's, as its
// signals report them once started: nothing here asks libmpv, so no call from
// the bus waits on it.
#include "Commands.h"
#include "mpris/MprisBackend.h"
#include "mpris/TrackIdList.h"
#include "engine/PlaybackEngine.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>

class QTemporaryFile;
class QWidget;

namespace kinoru {

class CommandDispatcher;
class MediaPlayerWidget;
class Navigation;
class PlayingEntry;
class PlaylistModel;
class TagReader;
struct PlaylistStore;

class MprisWindowBackend : public MprisBackend {
    Q_OBJECT
public:
    // Commands waiting beyond this many are dropped (their calls were answered).
    static constexpr size_t kMaxQueuedCommands = 4096;

    MprisWindowBackend(const PlaylistStore& store, PlaylistModel& model, CommandDispatcher& dispatcher,
                       const Navigation& navigation, const PlayingEntry& playingEntry, MediaPlayerWidget& player,
                       QWidget& window);
    ~MprisWindowBackend() override;

    // Starts following the player's state.
    void start();
    // Run after every edit of the list.
    void listEdited();
    // Run after the entry the player holds may have changed: a move, or the file let go.
    void playingEntryMoved();

    MprisPlaybackState playbackState() const override;
    std::span<const quint64> trackIds() const override;
    MprisTrack track(quint64 id) const override;
    MprisTrack currentTrack() const override;
    qint64 positionUs() const override;
    qint64 lengthUs() const override;
    double volume() const override;
    double rate() const override;
    double minimumRate() const override;
    double maximumRate() const override;
    bool canGoNext() const override;
    bool canGoPrevious() const override;
    bool canPlay() const override;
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
    // As the picture menu's speed: shown on the picture, held from file to file.
    void setRate(double rate) override;
    void goTo(quint64 id) override;
    void raise() override;
    void quit() override;

private:
    void post(std::function<void()> command);
    void drain();
    void command(Operation operation, double seconds = 0);
    // Next or previous, keeping a pause or a stop, as MPRIS asks.
    void step(Operation operation);
    void syncHeld();
    void onState(PlaybackEngine::PlaybackState state);
    void onControls(PlaybackEngine::ControlsState state);
    void onPosition(double seconds);
    void onDuration(double seconds);
    void onSeekable(bool seekable);
    void onTags(quint64 id, const MprisTrack& tagged);
    // Writes the current track's cover where mpris:artUrl can name it; its file URI, empty on failure.
    QString keepCover(const QByteArray& cover, const QString& suffix);
    qint32 indexOf(quint64 id) const;
    MprisTrack makeTrack(quint64 id, const QString& path) const;

    const PlaylistStore& m_store;
    PlaylistModel& m_model;
    CommandDispatcher& m_dispatcher;
    const Navigation& m_navigation;
    const PlayingEntry& m_playingEntry;
    MediaPlayerWidget& m_player;
    QWidget& m_window;
    TrackIdList m_ids;
    // Kept with the entries: made when first asked for, dropped when the entry goes.
    mutable QHash<quint64, MprisTrack> m_tracks;
    mutable QHash<quint64, qint32> m_indexById;  // rebuilt when first asked for after an edit
    mutable bool m_indexValid = false;
    // The entry whose file the player holds; it may have left the list.
    MprisTrack m_held;
    std::unique_ptr<TagReader> m_tags;
    std::unique_ptr<QTemporaryFile> m_cover;  // the current track's cover picture, while it is current

    std::deque<std::function<void()>> m_commands;
    QTimer m_drainTimer;
    bool m_running = false;  // a command is under way

    // The engine's last reports.
    PlaybackEngine::PlaybackState m_state = PlaybackEngine::PlaybackState::Stopped;
    bool m_open = false;        // a file is open (position, length and seeking follow it)
    bool m_failed = false;      // the held file failed in the player
    bool m_seekPending = false; // a seek is done: the next position is where it went
    qint64 m_positionUs = -1;   // -1 while no position was reported for the open file
    qint64 m_lengthUs = 0;
    bool m_seekable = false;
    QElapsedTimer m_sincePosition;  // since m_positionUs was reported
};

} // namespace kinoru
