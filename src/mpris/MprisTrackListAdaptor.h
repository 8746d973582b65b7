#pragma once
// org.mpris.MediaPlayer2.TrackList: the list's lines by their track ids. The list
// is edited only in the window, so CanEditTracks is false and AddTrack and
// RemoveTrack do nothing. Tracks answers from a list of paths kept until the
// next edit; GetTracksMetadata from what the backend keeps with each entry.
#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QList>
#include <QVariantMap>

namespace kinoru {

class MprisBackend;

using MprisMetadataList = QList<QVariantMap>;
using MprisTrackPaths = QList<QDBusObjectPath>;

class MprisTrackListAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.TrackList")
    Q_PROPERTY(QList<QDBusObjectPath> Tracks READ tracks)
    Q_PROPERTY(bool CanEditTracks READ canEditTracks)
public:
    MprisTrackListAdaptor(QObject* object, MprisBackend& backend);

    MprisTrackPaths tracks() const;
    bool canEditTracks() const { return false; }
    // The list has changed: Tracks is built again when next read.
    void tracksEdited() { m_pathsValid = false; }
    // The metadata of one track as TrackAdded and TrackMetadataChanged carry it.
    QVariantMap trackMetadata(quint64 id) const;

public slots:
    // The metadata of each id that names a line (or the current track), in the
    // order asked; others are left out.
    MprisMetadataList GetTracksMetadata(const QList<QDBusObjectPath>& trackIds);
    void AddTrack(const QString& uri, const QDBusObjectPath& afterTrack, bool setAsCurrent);
    void RemoveTrack(const QDBusObjectPath& trackId);
    // Plays that line as a double-click on it does; an id of no line is ignored.
    void GoTo(const QDBusObjectPath& trackId);

signals:
    void TrackListReplaced(const QList<QDBusObjectPath>& tracks, const QDBusObjectPath& currentTrack);
    void TrackAdded(const QVariantMap& metadata, const QDBusObjectPath& afterTrack);
    void TrackRemoved(const QDBusObjectPath& trackId);
    void TrackMetadataChanged(const QDBusObjectPath& trackId, const QVariantMap& metadata);

private:
    MprisBackend& m_backend;
    mutable MprisTrackPaths m_paths;
    mutable bool m_pathsValid = false;
};

} // namespace kinoru
