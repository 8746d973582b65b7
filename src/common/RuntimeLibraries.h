#pragma once
// Every library the program opens at run time rather than links: the ones it
// opens itself (SharedLibrary) and the ones Qt opens for it (platform plugins). The dynamic linker's list (shlibdeps) cannot see them, so the
// Debian package's Depends are made from this table (desktop/CMakeLists.txt
// reads the lines of kRuntimeLibraries as they are written here, one entry a
// line), and a test checks each package installs its file.
#include <array>
#include <cstddef>

namespace kinoru {

struct RuntimeLibrary {
    // As the dynamic loader is asked for it, or the plugin's path below the
    // library folder.
    const char* fileName;
    // The major version in the file name, checked against the headers the
    // code was built with; 0 where the name carries none.
    int soVersion;
    // The Debian 12 package that installs the file.
    const char* package;
};

enum class RuntimeLibraryId : std::size_t {
    Mpv,          // the playback engine, at the first step toward playing
    Avformat,     // the media facts of the properties window
    Avcodec,
    Avutil,
    FluidSynth,   // MIDI synthesis, at the first MIDI file; brings a soundfont
    QtWayland,    // Qt's platform plugin where WAYLAND_DISPLAY is set
    QtPlatforms,  // Qt's other platform plugins
    Count
};

// clang-format off
inline constexpr std::array<RuntimeLibrary, std::size_t(RuntimeLibraryId::Count)> kRuntimeLibraries{{
    {"libmpv.so.2", 2, "libmpv2"},
    {"libavformat.so.59", 59, "libavformat59"},
    {"libavcodec.so.59", 59, "libavcodec59"},
    {"libavutil.so.57", 57, "libavutil57"},
    {"libfluidsynth.so.3", 3, "libfluidsynth3"},
    {"qt6/plugins/platforms/libqwayland-egl.so", 0, "qt6-wayland"},
    {"qt6/plugins/platforms/libqvnc.so", 0, "qt6-qpa-plugins"},
}};
// clang-format on

constexpr const RuntimeLibrary& runtimeLibrary(RuntimeLibraryId id)
{
    return kRuntimeLibraries[std::size_t(id)];
}

} // namespace kinoru
