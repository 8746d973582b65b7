#pragma once
// MIDI files on disk (.mid, .midi, .kar, and .rmi with its RIFF wrap) read into
// a MidiSong, by the synthesis stream on libmpv's thread.
#include "MidiSong.h"

#include <QString>

namespace kinoru {

// Real MIDI files are well below this; the cap bounds the memory a file can take.
inline constexpr qint64 kMaxMidiFileBytes = 4 * 1024 * 1024;

// True for a file to play as MIDI: named .mid, .midi, .kar or .rmi, or whose
// first bytes are a MIDI header or a RIFF RMID header.
bool isMidiFile(const QString& path);

// Throws KinoruError naming the file and what is wrong with it.
MidiSong readMidiFile(const QString& path);

} // namespace kinoru
