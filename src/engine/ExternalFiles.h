#pragma once
// The subtitle files that belong to a media file: the files beside it with the
// same name and a subtitle extension (movie.mpg -> movie.srt, movie.ASS, ...).
// Each candidate name is looked up on its own, so the cost is the same in a
// folder of three files and in one of ten thousand; the folder is never listed.
#include <QByteArray>
#include <QList>
#include <QString>
#include <vector>

namespace kinoru {

// Existing regular files, in the order of the extensions libmpv knows; a .sub
// beside an .idx of the same name is the idx's picture data, not a subtitle of
// its own, so only the .idx is given. Never the media file itself.
std::vector<QString> externalSubtitleFiles(const QString& mediaPath);

// The libmpv commands that add those subtitles to the loaded file, each path one
// element in the file system's bytes. The first is selected, the others only
// offered, as libmpv's own search would have done before the file started.
QList<QList<QByteArray>> subtitleAddCommands(const QString& mediaPath);

} // namespace kinoru
