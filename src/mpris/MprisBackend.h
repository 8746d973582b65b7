#pragma once
// What the desktop's media controls may read from the program and ask of it.
// The MPRIS service talks to the program only through this interface; the main
// window implements it on the real player, tests on a fake.
//
// Track ids: every list entry carries an id (never 0) that stays with the entry,
// not with its slot, for as long as the entry is in the list; an id once given
// is never given again. The backend reports each edit of the list by the ids it
// touches (trackAdded, trackRemoved, tracksReplaced), after the edit is done.
//
// The current track is the entry whose file the player holds. It stays current
// while the file plays on after its line was removed or the list cleared; its
// id has then left the list.
//
// Commands return at once: the backend may carry them out after the call that
// asked for them has been answered.
#include <QObject>
#include <QString>
#include <QtGlobal>
#include <span>

namespace kinoru {

enum class MprisPlaybackState { Stopped, Playing, Paused };

// One entry as the controls show it.
struct MprisTrack {
    quint64 id = 0;
    QString title;   // the line's title
    QString url;     // a file URI of the entry's path
    QString artist;  // from the file's tags; empty when it has none (or they are not read yet)
    QString album;
    QString artUrl;  // a file URI of the file's cover picture; empty when none
};

class MprisBackend : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual MprisPlaybackState playbackState() const = 0;
    // The ids of the lines, in list order.
    virtual std::span<const quint64> trackIds() const = 0;
    // The entry with this id while it is in the list (or current); id 0 when it is neither.
    virtual MprisTrack track(quint64 id) const = 0;
    // The current entry; its id is 0 when the player holds no file of the list.
    virtual MprisTrack currentTrack() const = 0;
    // The current file's position and length in microseconds; 0 when unknown.
    virtual qint64 positionUs() const = 0;
    virtual qint64 lengthUs() const = 0;
    // 0 (silent, or muted) to 1 (full).
    virtual double volume() const = 0;
    // Whether each command would do what it says: next or previous would give
    // another entry than the current one, play would play, pause would pause.
    virtual bool canGoNext() const = 0;
    virtual bool canGoPrevious() const = 0;
    virtual bool canPlay() const = 0;
    virtual bool canPause() const = 0;
    // The current file is open and can be sought in.
    virtual bool canSeek() const = 0;
    // The playing speed; a player with a speed of its own overrides all four.
    virtual double rate() const { return 1.0; }
    virtual double minimumRate() const { return 1.0; }
    virtual double maximumRate() const { return 1.0; }
    // Within minimumRate to maximumRate and above 0 (the service turns 0 into pause).
    virtual void setRate(double /*rate*/) {}

    virtual void next() = 0;
    virtual void previous() = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void playPause() = 0;
    virtual void stop() = 0;
    // To this position in the current file, in microseconds from its start.
    virtual void setPositionUs(qint64 us) = 0;
    // 0 to 1; the service brings other values into that range.
    virtual void setVolume(double volume) = 0;
    // Plays the entry with this id as a double-click on its line does.
    virtual void goTo(quint64 id) = 0;
    virtual void raise() = 0;
    virtual void quit() = 0;

signals:
    void playbackStateChanged();
    void currentTrackChanged();
    // The current file's length, or whether it can be sought in, changed.
    void lengthChanged();
    void volumeChanged();
    void rateChanged();
    // What next, previous, play or pause would do may have changed.
    void capabilitiesChanged();
    // The position jumped to this place (a seek), not the steady advance of playing.
    void seeked(qint64 us);
    // An entry was added behind the entry afterId (0: at the front).
    void trackAdded(quint64 id, quint64 afterId);
    void trackRemoved(quint64 id);
    // The whole list changed at once (cleared, or too many edits to tell one by one).
    void tracksReplaced();
    // What is known of an entry changed (its length, its tags).
    void trackMetadataChanged(quint64 id);
};

} // namespace kinoru
