#pragma once
// The names MPRIS gives tracks and their metadata on the bus.
#include "MprisBackend.h"

#include <QDBusObjectPath>
#include <QVariantMap>

namespace kinoru {

inline constexpr char kMprisServiceName[] = "org.mpris.MediaPlayer2.kinoru";
inline constexpr char kMprisObjectPath[] = "/org/mpris/MediaPlayer2";
// The track id MPRIS keeps for "no track".
inline constexpr char kMprisNoTrack[] = "/org/mpris/MediaPlayer2/TrackList/NoTrack";

// The object path naming a track id; id 0 is NoTrack.
QDBusObjectPath mprisTrackPath(quint64 id);
// The id an object path names; 0 for NoTrack or a path that is none of ours.
quint64 mprisTrackId(const QDBusObjectPath& path);
// mpris:trackid, xesam:title and xesam:url; mpris:length when lengthUs is above 0;
// xesam:artist (a list of one), xesam:album and mpris:artUrl where the track has them.
// A track with id 0 has no metadata (an empty map).
QVariantMap mprisMetadata(const MprisTrack& track, qint64 lengthUs);

} // namespace kinoru
