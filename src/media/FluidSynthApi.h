#pragma once
// The libfluidsynth functions the MIDI synthesis calls, reached through a table
// filled when the library is loaded at the first MIDI file rather than at start-up.
// The declarations, and so the signatures, come from libfluidsynth's own headers.
#include <fluidsynth.h>

namespace kinoru {

struct FluidSynthApi {
    decltype(&::new_fluid_settings) new_settings;
    decltype(&::delete_fluid_settings) delete_settings;
    decltype(&::fluid_settings_setnum) settings_setnum;
    decltype(&::fluid_settings_setint) settings_setint;
    decltype(&::fluid_settings_dupstr) settings_dupstr;
    decltype(&::fluid_free) free;
    decltype(&::new_fluid_synth) new_synth;
    decltype(&::delete_fluid_synth) delete_synth;
    decltype(&::fluid_synth_sfload) synth_sfload;
    decltype(&::fluid_synth_system_reset) synth_system_reset;
    decltype(&::fluid_synth_write_s16) synth_write_s16;
    decltype(&::fluid_synth_noteon) synth_noteon;
    decltype(&::fluid_synth_noteoff) synth_noteoff;
    decltype(&::fluid_synth_key_pressure) synth_key_pressure;
    decltype(&::fluid_synth_cc) synth_cc;
    decltype(&::fluid_synth_program_change) synth_program_change;
    decltype(&::fluid_synth_channel_pressure) synth_channel_pressure;
    decltype(&::fluid_synth_pitch_bend) synth_pitch_bend;
    decltype(&::fluid_synth_sysex) synth_sysex;
    decltype(&::fluid_set_log_function) set_log_function;
};

// Loads libfluidsynth on the first call, from any thread, and returns the same
// table after that. Throws KinoruError, in words for the user naming the
// package to install, when it cannot be loaded; the next call tries again.
const FluidSynthApi& fluidSynthApi();

} // namespace kinoru
