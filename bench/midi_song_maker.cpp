// Writes the melody of the tests (half-second piano notes) as a Standard MIDI
// File of the given length, for bench/midi_vs_mp3.sh.
// Usage: midi_song_maker SECONDS FILE
#include "fixtures/MidiFixture.h"

#include <QString>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: midi_song_maker SECONDS FILE\n");
        return 2;
    }
    return kinoru::test::writeBytes(QString::fromLocal8Bit(argv[2]), kinoru::test::melodySmf(std::atof(argv[1]))) ? 0 : 1;
}
