#pragma once
// What the desktop's media controls may read from the program and ask of it.
// The MPRIS service talks to the program only through this interface; the main
// window implements it on the real player, tests on a fake.
//
// Track ids: every list entry carries an id (never 0) that stays with the entry,
// not with its slot, for as long as the entry is in the list; an id once given
// is never given again. The backend reports each edit of the list by the ids it
// touches (trackAdded, trackRemoved, tracksReplaced), after the edit is done.
#include <QObject>
#include <QString>
#include <QtGlobal>
#include <vector>

namespace kinoru {

enum class MprisPlaybackState { Stopped, Playing, Paused };

// One line of the list as the controls show it.
struct MprisTrack {
    quint64 id = 0;
    QString title;  // the line's title
    QString url;    // a file URI of the entry's path
};

class MprisBackend : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual MprisPlaybackState playbackState() const = 0;
    // The lines in list order.
    virtual std::vector<MprisTrack> tracks() const = 0;
    virtual qint32 trackCount() const = 0;
    // The current entry; its id is 0 when there is none.
    virtual MprisTrack currentTrack() const = 0;
    // The current file's position and length in microseconds; 0 when unknown.
    virtual qint64 positionUs() const = 0;
    virtual qint64 lengthUs() const = 0;
    // 0 (silent) to 1 (full).
    virtual double volume() const = 0;
    virtual bool canPause() const = 0;
    // The current file is open and can be sought in.
    virtual bool canSeek() const = 0;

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
    // The position jumped to this place (a seek), not the steady advance of playing.
    void seeked(qint64 us);
    // An entry was added behind the entry afterId (0: at the front).
    void trackAdded(quint64 id, quint64 afterId);
    void trackRemoved(quint64 id);
    // The whole list changed at once (cleared, or too many edits to tell one by one).
    void tracksReplaced();
};

} // namespace kinoru
