// The MIDI PCM stream over a song read from any bytes, with a synthesizer that
// checks every call it is given and renders a pattern: the input's last bytes
// choose reads and seeks. Reads must stay inside the stream and the buffer.
#include "common/KinoruError.h"
#include "media/MidiPcmStream.h"
#include "media/RiffMidi.h"
#include "media/StandardMidiFile.h"

#include <QByteArray>
#include <cstdlib>
#include <memory>

using namespace kinoru;

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

class CheckingSynthesizer : public MidiSynthesizer {
public:
    void noteOn(int channel, int key, int velocity) override { checkKey(channel, key), check(velocity > 0 && velocity < 128); }
    void noteOff(int channel, int key) override { checkKey(channel, key); }
    void keyPressure(int channel, int key, int value) override { checkKey(channel, key), check(value >= 0 && value < 128); }
    void controlChange(int channel, int controller, int value) override { checkKey(channel, controller), check(value >= 0 && value < 128); }
    void programChange(int channel, int program) override { checkKey(channel, program); }
    void channelPressure(int channel, int value) override { checkKey(channel, value); }
    void pitchBend(int channel, int value) override { checkKey(channel, 0), check(value >= 0 && value < 16384); }
    void systemExclusive(const QByteArray& body) override { check(body.size() < 4 * 1024 * 1024); }
    void reset() override {}
    bool render(qint16* interleaved, int frames) override
    {
        check(frames > 0 && frames <= 4096);
        for (int i = 0; i < 2 * frames; ++i)
            interleaved[i] = qint16(i);
        return true;
    }

private:
    static void checkKey(int channel, int number) { check(channel >= 0 && channel < 16 && number >= 0 && number < 128); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The last eight bytes steer the reads and seeks; the rest is the file.
    constexpr size_t kSteering = 8;
    if (size < kSteering)
        return 0;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size - kSteering));
    const uint8_t* steer = data + size - kSteering;
    MidiSong song;
    try {
        song = parseStandardMidiFile(isRiffMidi(bytes) ? standardMidiFromRiff(bytes) : bytes);
    } catch (const KinoruError&) {
        return 0;
    }
    MidiPcmStream stream(std::move(song), std::make_unique<CheckingSynthesizer>());
    QByteArray buffer(70000, '\0');
    for (size_t i = 0; i < kSteering; i += 2) {
        // A seek to a fraction of the stream, then a read of up to 64 KiB.
        const qint64 at = stream.size() * steer[i] / 255;
        check(stream.seek(at));
        const qint64 want = (qint64(steer[i + 1]) << 8) | steer[i + 1];
        const qint64 got = stream.read(buffer.data(), want);
        check(got >= 0 && got <= want && got <= stream.size() - at);
    }
    check(!stream.seek(stream.size() + 1) && !stream.seek(-1));
    return 0;
}
