#pragma once
// The MIDI synthesizer of libfluidsynth, with the system's General MIDI
// soundfont. libfluidsynth's own types stay in the source file: this header is
// read by the player, which knows nothing of them.
#include "MidiSynthesizer.h"

#include <memory>

namespace kinoru {

class FluidSynthesizer : public MidiSynthesizer {
public:
    // Loads libfluidsynth and the soundfont. Throws KinoruError in words for the user.
    FluidSynthesizer();
    ~FluidSynthesizer() override;
    FluidSynthesizer(const FluidSynthesizer&) = delete;
    FluidSynthesizer& operator=(const FluidSynthesizer&) = delete;

    void noteOn(int channel, int key, int velocity) override;
    void noteOff(int channel, int key) override;
    void keyPressure(int channel, int key, int value) override;
    void controlChange(int channel, int controller, int value) override;
    void programChange(int channel, int program) override;
    void channelPressure(int channel, int value) override;
    void pitchBend(int channel, int value) override;
    void systemExclusive(const QByteArray& body) override;
    void reset() override;
    bool render(qint16* interleaved, int frames) override;

private:
    struct Native;
    std::unique_ptr<Native> m_native;
};

} // namespace kinoru
