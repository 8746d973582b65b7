#include "FluidSynthApi.h"

#include "common/SharedLibrary.h"

namespace kinoru {

namespace {

FluidSynthApi loadFluidSynth()
{
    // libfluidsynth 2.x carries the library version 3 (Debian's libfluidsynth3).
    static_assert(runtimeLibrary(RuntimeLibraryId::FluidSynth).soVersion == 3);
    const SharedLibrary library(RuntimeLibraryId::FluidSynth,
                                QStringLiteral("MIDI を再生できません (パッケージ libfluidsynth3 をインストールしてください)。"));
    FluidSynthApi api{};
    library.resolve(api.new_settings, "new_fluid_settings");
    library.resolve(api.delete_settings, "delete_fluid_settings");
    library.resolve(api.settings_setnum, "fluid_settings_setnum");
    library.resolve(api.settings_setint, "fluid_settings_setint");
    library.resolve(api.settings_dupstr, "fluid_settings_dupstr");
    library.resolve(api.free, "fluid_free");
    library.resolve(api.new_synth, "new_fluid_synth");
    library.resolve(api.delete_synth, "delete_fluid_synth");
    library.resolve(api.synth_sfload, "fluid_synth_sfload");
    library.resolve(api.synth_system_reset, "fluid_synth_system_reset");
    library.resolve(api.synth_write_s16, "fluid_synth_write_s16");
    library.resolve(api.synth_noteon, "fluid_synth_noteon");
    library.resolve(api.synth_noteoff, "fluid_synth_noteoff");
    library.resolve(api.synth_key_pressure, "fluid_synth_key_pressure");
    library.resolve(api.synth_cc, "fluid_synth_cc");
    library.resolve(api.synth_program_change, "fluid_synth_program_change");
    library.resolve(api.synth_channel_pressure, "fluid_synth_channel_pressure");
    library.resolve(api.synth_pitch_bend, "fluid_synth_pitch_bend");
    library.resolve(api.synth_sysex, "fluid_synth_sysex");
    library.resolve(api.set_log_function, "fluid_set_log_function");
    // libfluidsynth writes its messages to the terminal by default; every failure
    // the synthesis meets comes back as a result code and reaches the user that way.
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
        api.set_log_function(level, nullptr, nullptr);
    return api;
}

} // namespace

const FluidSynthApi& fluidSynthApi()
{
    // Filled once (thread-safe static initialisation: the first MIDI stream may
    // open on libmpv's thread); it stands in for what the dynamic linker would
    // have bound at start-up and holds no state of the program's own.
    static const FluidSynthApi api = loadFluidSynth();
    return api;
}

} // namespace kinoru
