#pragma once
// The Standard MIDI File format (an "MThd" header, then "MTrk" track chunks),
// read into a MidiSong. Tempo changes of any track set the time of every track;
// both metrical (ticks per quarter note) and SMPTE time divisions are read.
#include "MidiSong.h"

namespace kinoru {

// The longest song a 16-bit stereo WAV stream can carry (its data size is a
// 32-bit count): about six and three quarter hours.
inline constexpr qint64 kMaxSongFrames = (0xFFFFFFFFLL - 44) / 4 - MidiSong::kSampleRate * 2;

// Throws KinoruError saying what is wrong: no header, an unknown format, no
// track, a chunk or an event cut short, fewer tracks than the header declares,
// a song longer than kMaxSongFrames.
MidiSong parseStandardMidiFile(const QByteArray& bytes);

} // namespace kinoru
