#pragma once
// One audio or subtitle track of the current file, as libmpv's track list
// gives it, and the words a menu and the picture's feedback name it by.
#include <QList>
#include <QString>
#include <QtGlobal>

namespace kinoru {

struct MediaTrack {
    enum class Kind { Audio, Subtitle };
    Kind kind = Kind::Audio;
    qint64 id = 0;         // libmpv's id, unique within its kind and file
    QString language;      // as the file tags it ("jpn", "eng"), may be empty
    QString title;         // may be empty
    bool selected = false; // it plays (audio) or shows (subtitle) now
    bool external = false; // a subtitle file loaded beside the media

    bool operator==(const MediaTrack&) const = default;
};

using MediaTracks = QList<MediaTrack>;

// "title (language)", either one alone, or "トラック N" when the file names neither.
QString trackLabel(const MediaTrack& track);

// The tracks of one kind, in the file's order.
MediaTracks tracksOfKind(const MediaTracks& tracks, MediaTrack::Kind kind);

// The id of the track of this kind that follows the selected one, round the
// list; for subtitles the round goes through "off" (0) after the last.
// 0 when the file has no track of the kind.
qint64 nextTrackId(const MediaTracks& tracks, MediaTrack::Kind kind);

} // namespace kinoru
