/*
 * Labels tracks and steps through those of one kind; the step goes by position in the filtered
 * list, so ids may have gaps.
 */
#include "MediaTrack.h"

namespace kinoru {

QString trackLabel(const MediaTrack& track)
{
    if (!track.title.isEmpty() && !track.language.isEmpty())
        return QStringLiteral("%1 (%2)").arg(track.title, track.language);
    if (!track.title.isEmpty())
        return track.title;
    if (!track.language.isEmpty())
        return track.language;
    return QStringLiteral("トラック %1").arg(track.id);
}

MediaTracks tracksOfKind(const MediaTracks& tracks, MediaTrack::Kind kind)
{
    MediaTracks ofKind;
    for (const MediaTrack& track : tracks) {
        if (track.kind == kind)
            ofKind.append(track);
    }
    return ofKind;
}

qint64 nextTrackId(const MediaTracks& tracks, MediaTrack::Kind kind)
{
    const MediaTracks ofKind = tracksOfKind(tracks, kind);
    if (ofKind.isEmpty())
        return 0;
    // Stays -1 when none is selected, so the step below lands on the first track.
    qsizetype selected = -1;
    for (qsizetype i = 0; i < ofKind.size(); ++i) {
        if (ofKind[i].selected)
            selected = i;
    }
    // With subtitle ids 1 and 4, 1 leads to 4, 4 to off, and off to 1; audio goes from 4 to 1.
    const qsizetype next = selected + 1;
    if (next < ofKind.size())
        return ofKind[next].id;
    // Past the last: subtitles go off, audio starts again at the first.
    return kind == MediaTrack::Kind::Subtitle ? 0 : ofKind.first().id;
}

} // namespace kinoru
