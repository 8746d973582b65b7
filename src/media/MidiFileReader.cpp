/*
 * Tells MIDI files by name or by their first bytes, and reads one whole into a song, unwrapping a
 * RIFF container first when there is one; a KinoruError on the way is thrown again with the file's
 * name in front.
 */
#include "MidiFileReader.h"

#include "BoundedFile.h"
#include "RiffMidi.h"
#include "StandardMidiFile.h"
#include "common/KinoruError.h"
#include "platform/DisplayPath.h"

#include <QFileInfo>

namespace kinoru {

bool isMidiFile(const QString& path)
{
    const QString name = path.mid(path.lastIndexOf(u'/') + 1).toLower();
    for (const char* suffix : {".mid", ".midi", ".kar", ".rmi"}) {
        if (name.endsWith(QLatin1String(suffix)))
            return true;
    }
    if (!QFileInfo(path).isFile())
        return false;
    // Twelve bytes cover a RIFF header up to and including its form type, and the four of MThd.
    const QByteArray start = readFileStart(path, 12);
    return start.startsWith("MThd") || isRiffMidi(start);
}

MidiSong readMidiFile(const QString& path)
{
    try {
        const QByteArray bytes = readBoundedFile(path, kMaxMidiFileBytes);
        return parseStandardMidiFile(isRiffMidi(bytes) ? standardMidiFromRiff(bytes) : bytes);
    } catch (const KinoruError& e) {
        throw KinoruError(QStringLiteral("MIDI ファイル「%1」を再生できません: %2")
                              .arg(displayPath(path.mid(path.lastIndexOf(u'/') + 1)), e.message()));
    }
}

} // namespace kinoru
