#pragma once
// What the MIDI stream asks of a synthesizer: the channel messages, system
// exclusive messages, a reset, and 16-bit stereo frames rendered at
// MidiSong::kSampleRate. FluidSynthesizer is the one the player uses; tests and
// fuzzing give the stream one of their own.
#include <QByteArray>
#include <QtGlobal>

namespace kinoru {

class MidiSynthesizer {
public:
    virtual ~MidiSynthesizer() = default;

    virtual void noteOn(int channel, int key, int velocity) = 0;
    virtual void noteOff(int channel, int key) = 0;
    virtual void keyPressure(int channel, int key, int value) = 0;
    virtual void controlChange(int channel, int controller, int value) = 0;
    virtual void programChange(int channel, int program) = 0;
    virtual void channelPressure(int channel, int value) = 0;
    virtual void pitchBend(int channel, int value) = 0;  // 0..16383, 8192 at rest
    // The body of the message, without F0 and F7.
    virtual void systemExclusive(const QByteArray& body) = 0;
    // Back to the state of a new synthesizer: every sound off, every setting at rest.
    virtual void reset() = 0;
    // Renders `frames` frames of interleaved left and right samples; false when
    // the synthesizer fails.
    virtual bool render(qint16* interleaved, int frames) = 0;
};

} // namespace kinoru
