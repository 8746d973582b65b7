#pragma once
// Every libmpv option, property and command string the player uses, named once.
namespace kinoru::mpv {

// Options set before the handle is initialised: no user configuration, no
// scripts, no on-screen controller, no key bindings of libmpv's own.
inline constexpr char kConfig[] = "config";
inline constexpr char kLoadScripts[] = "load-scripts";
inline constexpr char kOsc[] = "osc";
inline constexpr char kInputDefaultBindings[] = "input-default-bindings";
inline constexpr char kInputVoKeyboard[] = "input-vo-keyboard";
inline constexpr char kInputTerminal[] = "input-terminal";
inline constexpr char kTerminal[] = "terminal";
inline constexpr char kOsdLevel[] = "osd-level";
inline constexpr char kVo[] = "vo";
inline constexpr char kIdle[] = "idle";
inline constexpr char kKeepOpen[] = "keep-open";
inline constexpr char kKeepOpenPause[] = "keep-open-pause";
inline constexpr char kAudioDisplay[] = "audio-display";
inline constexpr char kAudioFallbackToNull[] = "audio-fallback-to-null";
inline constexpr char kGaplessAudio[] = "gapless-audio";
inline constexpr char kPrefetchPlaylist[] = "prefetch-playlist";
inline constexpr char kAo[] = "ao";
// The least sound libmpv holds ready in all, its own buffer making up what the
// device's lacks (its default is 0.2 s). A file cued behind the current one
// starts behind all of it, and with 0.2 s the cued file's picture missed its
// first slot in about half the changes, adding a frame's time to each. 0.1 s is
// the device buffer libmpv's PulseAudio and ALSA outputs ask for, so there it
// holds nothing more of its own.
inline constexpr char kAudioBuffer[] = "audio-buffer";
inline constexpr char kAudioBufferSeconds[] = "0.1";
// The desktop's own sound servers, then ALSA. PulseAudio's protocol comes first:
// PipeWire desktops serve it too, and a failed PipeWire probe (on a PulseAudio
// desktop, where PipeWire's client configuration is missing) prints warnings to
// standard error at every file; a failed PulseAudio probe prints nothing. SDL is
// left out: on Linux it reaches the same outputs, and its probe alone costs
// about 0.1 s each time a file opens on a machine without sound.
inline constexpr char kAoDrivers[] = "pulse,pipewire,alsa,jack";
// The sound output in use ("null" when libmpv fell back to none), followed to
// make the output again once a lost sound server may be back.
inline constexpr char kCurrentAo[] = "current-ao";
inline constexpr char kAoNull[] = "null";
// Hardware decoding interop of the render API; libmpv loads every kind at the
// first picture (printing, for one, that CUDA's library is missing). The player
// decodes in software, so it needs none.
inline constexpr char kGpuHwdecInterop[] = "gpu-hwdec-interop";
inline constexpr char kYtdl[] = "ytdl";
inline constexpr char kResumePlayback[] = "resume-playback";
inline constexpr char kSaveOnQuit[] = "save-position-on-quit";
// libmpv's own search for subtitles, audio and cover art beside a file lists the
// whole folder at every file start; Kinoru looks up the same-named subtitles itself.
inline constexpr char kSubAuto[] = "sub-auto";
inline constexpr char kAudioFileAuto[] = "audio-file-auto";
inline constexpr char kCoverArtAuto[] = "cover-art-auto";
// The name the desktop's mixer shows for the player's sound.
inline constexpr char kAudioClientName[] = "audio-client-name";
inline constexpr char kClientName[] = "Kinoru";
// A speed other than 1 keeps the sound's pitch.
inline constexpr char kAudioPitchCorrection[] = "audio-pitch-correction";
inline constexpr char kVideoTimingOffset[] = "video-timing-offset";

inline constexpr char kYes[] = "yes";
inline constexpr char kNo[] = "no";
inline constexpr char kVoLibmpv[] = "libmpv";

// Properties.
inline constexpr char kPause[] = "pause";
inline constexpr char kVideoUnscaled[] = "video-unscaled";
inline constexpr char kVideoZoom[] = "video-zoom";
inline constexpr char kSubScaleWithWindow[] = "sub-scale-with-window";
inline constexpr char kSubUseMargins[] = "sub-use-margins";
inline constexpr char kVideoOutParams[] = "video-out-params";
inline constexpr char kTimePos[] = "time-pos";
inline constexpr char kDuration[] = "duration";
inline constexpr char kEofReached[] = "eof-reached";
inline constexpr char kTrackCount[] = "track-list/count";
inline constexpr char kTrackList[] = "track-list/";  // followed by the track's number
// The player's own controls: volume 0 to 100 and mute, set for the session only.
inline constexpr char kVolume[] = "volume";
inline constexpr char kMute[] = "mute";
inline constexpr char kSeekable[] = "seekable";
// The current file's tracks as one list, and the audio and subtitle track
// chosen (a track's id, "auto" for libmpv's own choice, "no" for none).
inline constexpr char kTrackListAll[] = "track-list";
inline constexpr char kAid[] = "aid";
inline constexpr char kSid[] = "sid";
inline constexpr char kAuto[] = "auto";
inline constexpr char kSpeed[] = "speed";

// Hooks: the player waits at them until the client lets it go on.
inline constexpr char kOnPreloaded[] = "on_preloaded";

// Commands and their arguments.
inline constexpr char kLoadfile[] = "loadfile";
inline constexpr char kReplace[] = "replace";
inline constexpr char kAppend[] = "append";
inline constexpr char kPlaylistClear[] = "playlist-clear";
inline constexpr char kStop[] = "stop";
inline constexpr char kAoReload[] = "ao-reload";
inline constexpr char kSeek[] = "seek";
inline constexpr char kAbsolute[] = "absolute";
// Exact, as the position bar's seeks are: a relative seek would otherwise go to a keyframe.
inline constexpr char kRelativeExact[] = "relative+exact";
inline constexpr char kSeekZero[] = "0";
inline constexpr char kSubAdd[] = "sub-add";
inline constexpr char kSubAddSelect[] = "select";  // added and shown
inline constexpr char kSubAddAuto[] = "auto";      // added, not shown until chosen

// Field of loadfile's result.
inline constexpr char kPlaylistEntryId[] = "playlist_entry_id";

} // namespace kinoru::mpv
