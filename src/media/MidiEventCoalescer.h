#pragma once
// Of a stretch of a song's events, the few that leave a synthesizer in the same
// state as sending all of them in order: per channel the last program (with the
// bank selected when it was given), the last value of each controller, pitch
// bend and channel pressure, the last data entry of each RPN and NRPN (with its
// parameter selected again before it); of system exclusive messages, the last
// reset-type one (GM, GM2, GS or XG) and, once each, the messages after it.
// Optionally the notes as well, the last event of each channel and key. What
// is kept goes out in the song's order, so a reset of the controllers or of the
// whole synthesizer still comes after what it resets.
//
// A seek replays what this keeps of everything before the new point, and a
// frame with very many events sends what it keeps of them: both then cost time
// by the number of channels and controllers, not by the length of the file.
#include "MidiSong.h"

#include <vector>

namespace kinoru {

enum class MidiNotes { LeftOut, Kept };

std::vector<MidiEvent> coalesceMidiEvents(const MidiSong& song, size_t begin, size_t end, MidiNotes notes);

// True for the body (without F0 and F7) of a message that resets a whole
// synthesizer: GM System On or Off, GM2 System On, GS Reset, XG System On.
bool isResetSystemExclusive(const QByteArray& body);

} // namespace kinoru
