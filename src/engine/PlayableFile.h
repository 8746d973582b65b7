#pragma once
// What a local file given to the player is, decided in one place and once: one
// conversion of its path to the file system's bytes, one look at the file (it
// must be a readable regular file), one read of its first bytes, and for a MIDI
// song one read of the whole file, whose parsed song is handed on to the
// synthesis stream (MidiSongHandoff) instead of being read there again.
#include "media/MidiSong.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace kinoru {

class MetafileBudget;

struct PlayableFile {
    enum class Kind {
        Media,     // given to libmpv by its path
        Midi,      // synthesized by the player's own stream protocol
        Metafile,  // read by the player; its entries play one after another
    };

    QString path;
    QByteArray nativePath;
    Kind kind = Kind::Media;
    std::shared_ptr<const MidiSong> song;  // for Midi: the song, read and parsed
};

// Throws KinoruError, in words for the user, for a file libmpv must not be
// given: no readable regular file, or a MIDI song that cannot be synthesized.
PlayableFile classifyFile(const QString& path);

// What the file is, from its name and its first bytes alone: a MIDI song is
// not read (the synthesis stream reads it as libmpv opens it). The first bytes
// are spent from budget, which may be null. Throws KinoruError for no readable
// regular file, and what budget throws.
PlayableFile inspectFile(const QString& path, MetafileBudget* budget);

} // namespace kinoru
