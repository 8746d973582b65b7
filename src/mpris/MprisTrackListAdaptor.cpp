/*
 * Answers track list reads and calls on the bus from what the backend holds. Ids cross the bus as
 * object paths, converted on the way out and back, with 0 meaning no track. The path cache relies
 * on tracksEdited() being called after every edit.
 */
#include "MprisTrackListAdaptor.h"

#include "MprisBackend.h"
#include "MprisMetadata.h"

namespace kinoru {

MprisTrackListAdaptor::MprisTrackListAdaptor(QObject* object, MprisBackend& backend)
    : QDBusAbstractAdaptor(object), m_backend(backend)
{
}

MprisTrackPaths MprisTrackListAdaptor::tracks() const
{
    // Without that call a read after an edit would still return the old paths.
    if (!m_pathsValid) {
        const std::span<const quint64> ids = m_backend.trackIds();
        m_paths.clear();
        m_paths.reserve(qsizetype(ids.size()));
        for (const quint64 id : ids)
            m_paths.append(mprisTrackPath(id));
        m_pathsValid = true;
    }
    return m_paths;  // shared, not copied
}

QVariantMap MprisTrackListAdaptor::trackMetadata(quint64 id) const
{
    const MprisTrack track = m_backend.track(id);
    if (track.id == 0)
        return {};
    // Only the current track gets the backend's length: with 7 current, asking for 5 passes 0.
    return mprisMetadata(track, track.id == m_backend.currentTrack().id ? m_backend.lengthUs() : 0);
}

MprisMetadataList MprisTrackListAdaptor::GetTracksMetadata(const QList<QDBusObjectPath>& trackIds)
{
    MprisMetadataList list;
    list.reserve(trackIds.size());
    for (const QDBusObjectPath& path : trackIds) {
        QVariantMap metadata = trackMetadata(mprisTrackId(path));
        // Three paths with one unknown give two maps, so positions may not match the request.
        if (!metadata.isEmpty())
            list.append(std::move(metadata));
    }
    return list;
}

void MprisTrackListAdaptor::AddTrack(const QString&, const QDBusObjectPath&, bool)
{
}

void MprisTrackListAdaptor::RemoveTrack(const QDBusObjectPath&)
{
}

void MprisTrackListAdaptor::GoTo(const QDBusObjectPath& trackId)
{
    const quint64 id = mprisTrackId(trackId);
    // TrackIdList numbers entries from 1, so 0 names no line.
    if (id != 0)
        m_backend.goTo(id);
}

} // namespace kinoru
