#pragma once
// What a local file given to the player is, decided in one place and once: one
// conversion of its path to the file system's bytes, one look at the file (it
// must be a readable regular file) and one read of its first bytes. A MIDI song
// is read and parsed once, by the synthesis stream on libmpv's thread, so that
// no file's size holds the window.
#include <QByteArray>
#include <QString>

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
};

// inspectFile's verdict, for a MIDI song with a sound font to synthesize it
// with. Throws KinoruError, in words for the user, for a file libmpv must not
// be given: no readable regular file, or MIDI with no sound font installed.
PlayableFile classifyFile(const QString& path);

// What the file is, from its name and its first bytes alone: a MIDI song is
// not read (the synthesis stream reads it as libmpv opens it). The first bytes
// are spent from budget, which may be null. Throws KinoruError for no readable
// regular file, and what budget throws.
PlayableFile inspectFile(const QString& path, MetafileBudget* budget);

} // namespace kinoru
