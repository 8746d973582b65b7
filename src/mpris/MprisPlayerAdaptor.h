#pragma once
// org.mpris.MediaPlayer2.Player: the state of playing and its commands. The list
// always starts over after its last entry and plays in order at normal speed, so
// LoopStatus, Shuffle and Rate stand still; writes to them are ignored.
#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QVariantMap>

namespace kinoru {

class MprisBackend;

class MprisPlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(QString LoopStatus READ loopStatus WRITE setLoopStatus)
    Q_PROPERTY(double Rate READ rate WRITE setRate)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(bool Shuffle READ shuffle WRITE setShuffle)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoNext)
    Q_PROPERTY(bool CanPlay READ canPlay)
    Q_PROPERTY(bool CanPause READ canPause)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ canControl)
public:
    MprisPlayerAdaptor(QObject* object, MprisBackend& backend);

    QString playbackStatus() const;
    QString loopStatus() const { return QStringLiteral("Playlist"); }
    void setLoopStatus(const QString&) {}
    double rate() const { return 1.0; }
    void setRate(double) {}
    bool shuffle() const { return false; }
    void setShuffle(bool) {}
    QVariantMap metadata() const;
    double volume() const;
    // Below 0 is 0; above 1, 1 (the controls go no further).
    void setVolume(double volume);
    qlonglong position() const;
    // While the list has entries: next and previous wrap around.
    bool canGoNext() const;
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
    // By offset microseconds; before the start is the start, past the end is Next.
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
