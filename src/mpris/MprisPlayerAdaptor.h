#pragma once
// org.mpris.MediaPlayer2.Player: the state of playing and its commands. The list
// always starts over after its last entry and plays in order, so LoopStatus reads
// "Playlist" and refuses writes, and Shuffle is not offered at all: no applet
// shows a button that would do nothing. Rate follows the backend's speed (1 unless
// the player has one of its own); 0 pauses, as MPRIS asks.
// Property writes are answered by QtDBus itself: a value of the wrong type gets
// its error, a value out of range (NaN, a Rate outside MinimumRate to
// MaximumRate) is left alone. Commands are answered at once.
#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QVariantMap>

namespace kinoru {

class MprisBackend;

class MprisPlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(QString LoopStatus READ loopStatus)
    Q_PROPERTY(double Rate READ rate WRITE setRate)
    Q_PROPERTY(double MinimumRate READ minimumRate)
    Q_PROPERTY(double MaximumRate READ maximumRate)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
    Q_PROPERTY(bool CanPlay READ canPlay)
    Q_PROPERTY(bool CanPause READ canPause)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ canControl)
public:
    MprisPlayerAdaptor(QObject* object, MprisBackend& backend);

    QString playbackStatus() const;
    QString loopStatus() const { return QStringLiteral("Playlist"); }
    double rate() const;
    double minimumRate() const;
    double maximumRate() const;
    // 0 pauses; NaN and values outside MinimumRate to MaximumRate change nothing.
    void setRate(double rate);
    QVariantMap metadata() const;
    double volume() const;
    // Below 0 is 0; above 1, 1 (the controls go no further); NaN changes nothing.
    void setVolume(double volume);
    qlonglong position() const;
    bool canGoNext() const;
    bool canGoPrevious() const;
    bool canPlay() const;
    bool canPause() const;
    bool canSeek() const;
    bool canControl() const { return true; }

public slots:
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    // By offset microseconds, any 64-bit value: before the start is the start,
    // past the end is Next.
    void Seek(qlonglong offset);
    // Ignored for a track that is not the current one, or a place outside the file.
    void SetPosition(const QDBusObjectPath& trackId, qlonglong position);
    // Answers with an error: Kinoru adds only what the user chooses in its window.
    // The call's context is the exported object's, the adaptor's parent.
    void OpenUri(const QString& uri);

signals:
    void Seeked(qlonglong position);

private:
    MprisBackend& m_backend;
};

} // namespace kinoru
