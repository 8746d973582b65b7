/*
 * Passes MIDI events to one libfluidsynth synthesizer and has it write the resulting sound as
 * 16-bit stereo. The constructor prepares settings, synthesizer and soundfont in that order;
 * afterwards the event calls change the synthesizer's state and render turns that state into the
 * next frames. The library is reached through the function table throughout.
 */
#include "FluidSynthesizer.h"

#include "FluidSynthApi.h"
#include "MidiSong.h"
#include "SoundFontChoice.h"
#include "common/KinoruError.h"

#include <QFile>

namespace kinoru {

struct FluidSynthesizer::Native {
    const FluidSynthApi& api;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;

    // The synthesizer refers to its settings, so it goes first. Either pointer may still be null
    // when construction stopped halfway.
    ~Native()
    {
        if (synth)
            api.delete_synth(synth);
        if (settings)
            api.delete_settings(settings);
    }
};

FluidSynthesizer::FluidSynthesizer()
{
    const QString soundFont = chooseSystemSoundFont();
    // Owned by the member from here on, so a throw below still releases whatever was created.
    m_native.reset(new Native{fluidSynthApi()});
    Native& n = *m_native;
    n.settings = n.api.new_settings();
    if (n.settings) {
        // The settings are made before the synthesizer because it takes its sample rate from them
        // when it is created.
        n.api.settings_setnum(n.settings, "synth.sample-rate", MidiSong::kSampleRate);
        // One thread at a time calls this synthesizer: its own locking is not needed.
        n.api.settings_setint(n.settings, "synth.threadsafe-api", 0);
        // Samples are loaded when a program needs them, not all at once with the soundfont.
        n.api.settings_setint(n.settings, "synth.dynamic-sample-loading", 1);
        n.synth = n.api.new_synth(n.settings);
    }
    // Also covers failed settings, which leave synth null.
    if (!n.synth)
        throw KinoruError(QStringLiteral("MIDI の音源 (libfluidsynth) を用意できませんでした。"));
    if (n.api.synth_sfload(n.synth, QFile::encodeName(soundFont).constData(), 1) == FLUID_FAILED)
        throw KinoruError(QStringLiteral("音色データ %1 を読み込めませんでした。").arg(soundFont));
}

// Defined here because Native must be a complete type where the unique_ptr deletes it.
FluidSynthesizer::~FluidSynthesizer() = default;

void FluidSynthesizer::noteOn(int channel, int key, int velocity)
{
    // As in the other event calls, the result code is dropped: a rejected event is not reported to
    // the caller.
    m_native->api.synth_noteon(m_native->synth, channel, key, velocity);
}

void FluidSynthesizer::noteOff(int channel, int key)
{
    m_native->api.synth_noteoff(m_native->synth, channel, key);
}

void FluidSynthesizer::keyPressure(int channel, int key, int value)
{
    m_native->api.synth_key_pressure(m_native->synth, channel, key, value);
}

void FluidSynthesizer::controlChange(int channel, int controller, int value)
{
    m_native->api.synth_cc(m_native->synth, channel, controller, value);
}

void FluidSynthesizer::programChange(int channel, int program)
{
    m_native->api.synth_program_change(m_native->synth, channel, program);
}

void FluidSynthesizer::channelPressure(int channel, int value)
{
    m_native->api.synth_channel_pressure(m_native->synth, channel, value);
}

void FluidSynthesizer::pitchBend(int channel, int value)
{
    m_native->api.synth_pitch_bend(m_native->synth, channel, value);
}

void FluidSynthesizer::systemExclusive(const QByteArray& body)
{
    m_native->api.synth_sysex(m_native->synth, body.constData(), int(body.size()), nullptr, nullptr, nullptr, 0);
}

void FluidSynthesizer::reset()
{
    m_native->api.synth_system_reset(m_native->synth);
}

bool FluidSynthesizer::render(qint16* interleaved, int frames)
{
    // Left and right share one buffer, starting at 0 and 1 with a step of 2: frame 3 lands at 6
    // and 7. The buffer must hold 2 * frames samples.
    return m_native->api.synth_write_s16(m_native->synth, frames, interleaved, 0, 2, interleaved, 1, 2) == FLUID_OK;
}

} // namespace kinoru
