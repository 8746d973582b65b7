#pragma once
// Kinoru's own libmpv stream protocol for MIDI files: libmpv opens
// "kinoru-midi://" followed by the file's path, percent-encoded, and reads
// the song as a WAV stream synthesized while it is read (MidiPcmStream).
// The callbacks run on libmpv's threads, which read and parse the file: each
// stream owns its synthesizer, nothing but the reasons of failed opens is
// shared with the GUI thread, and no callback calls libmpv.
#include <QByteArray>
#include <QString>

struct mpv_handle;

namespace kinoru {

inline constexpr char kMidiProtocol[] = "kinoru-midi";

class MidiStreamFailures;

// Registers the protocol on a libmpv handle, once per handle, before the first
// MIDI file is given to it. A stream that cannot be opened leaves why in
// failures, which must outlive the handle. Throws KinoruError when libmpv refuses.
void registerMidiProtocol(mpv_handle* mpv, MidiStreamFailures& failures);

// What to give libmpv's loadfile for the MIDI file at `path` (a program path).
QByteArray midiStreamUri(const QString& path);
// The same for a path already converted to the file system's bytes.
QByteArray midiStreamUri(const QByteArray& nativePath);

} // namespace kinoru
