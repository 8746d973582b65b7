#pragma once
// RIFF MIDI (.rmi): a RIFF file of form "RMID" whose "data" chunk holds a
// Standard MIDI File. The chunks are walked in order, each padded to an even
// length; LIST/INFO, embedded DLS and any other chunk are skipped.
#include <QByteArray>

namespace kinoru {

// True when the bytes begin like a RIFF RMID file.
bool isRiffMidi(const QByteArray& start);

// The Standard MIDI File inside. Throws KinoruError when there is no "data"
// chunk or a chunk runs past the end of the file.
QByteArray standardMidiFromRiff(const QByteArray& bytes);

} // namespace kinoru
