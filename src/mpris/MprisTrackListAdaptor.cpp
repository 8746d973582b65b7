/*
 * Answers track list calls from the backend's current state; nothing is cached here, so each call
 * sees the list as it is at that moment. Object paths are turned into numeric ids on the way in
 * and back on the way out.
 */
#include "MprisTrackListAdaptor.h"

#include "MprisBackend.h"
#include "MprisMetadata.h"

#include <QHash>

namespace kinoru {

MprisTrackListAdaptor::MprisTrackListAdaptor(QObject* object, MprisBackend& backend)
    : QDBusAbstractAdaptor(object), m_backend(backend)
{
}

MprisTrackPaths MprisTrackListAdaptor::tracks() const
{
    MprisTrackPaths paths;
    for (const MprisTrack& track : m_backend.tracks())
        paths.append(mprisTrackPath(track.id));
    return paths;
}

MprisMetadataList MprisTrackListAdaptor::GetTracksMetadata(const QList<QDBusObjectPath>& trackIds)
{
    const std::vector<MprisTrack> all = m_backend.tracks();
    // Indexing once spares a search of the whole list for each requested id. The pointers refer
    // into the vector above.
    QHash<quint64, const MprisTrack*> byId;
    for (const MprisTrack& track : all)
        byId.insert(track.id, &track);
    const MprisTrack current = m_backend.currentTrack();
    MprisMetadataList list;
    for (const QDBusObjectPath& path : trackIds) {
        // An id of no track gives a null pointer and is skipped, so the result can be shorter than
        // the request.
        const MprisTrack* track = byId.value(mprisTrackId(path));
        if (track)
            list.append(mprisMetadata(*track, track->id == current.id ? m_backend.lengthUs() : 0));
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
    // Id 0 stands for no track and is not passed on.
    const quint64 id = mprisTrackId(trackId);
    if (id != 0)
        m_backend.goTo(id);
}

} // namespace kinoru
