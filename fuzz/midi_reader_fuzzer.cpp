// The MIDI reader on any bytes, as a Standard MIDI File or its RIFF RMID wrap:
// read or refused with KinoruError; every event it gives is one the synthesis
// can send.
#include "common/KinoruError.h"
#include "media/RiffMidi.h"
#include "media/StandardMidiFile.h"

#include <QByteArray>
#include <cstdlib>

using namespace kinoru;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const MidiSong song = parseStandardMidiFile(isRiffMidi(bytes) ? standardMidiFromRiff(bytes) : bytes);
        qint64 previous = 0;
        for (const MidiEvent& e : song.events) {
            if (e.frame < previous || e.frame > song.lastEventFrame || e.frame > kMaxSongFrames)
                std::abort();
            previous = e.frame;
            if (e.status == 0xF0 ? e.sysexIndex >= song.sysexMessages.size()
                                 : (e.status < 0x80 || e.status >= 0xF0 || e.data1 >= 0x80 || e.data2 >= 0x80))
                std::abort();
        }
    } catch (const KinoruError&) {
    }
    return 0;
}
