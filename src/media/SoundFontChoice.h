#pragma once
// The General MIDI soundfont the synthesis plays with: libfluidsynth's own
// default (its setting synth.default-soundfont), else the first .sf2 of
// /usr/share/sounds/sf2, else the first .sf3 of /usr/share/sounds/sf3.
#include <QString>
#include <QStringList>

namespace kinoru {

struct SoundFontFolder {
    QString folder;
    QString suffix;  // "sf2" or "sf3"
};

// The first readable soundfont (a RIFF "sfbk" file) among `defaultSoundFont`
// and the folders' files (in name order). Throws KinoruError saying which
// package to install when there is none.
QString chooseSoundFont(const QString& defaultSoundFont, const QList<SoundFontFolder>& folders);

// chooseSoundFont with libfluidsynth's default and the system's folders; loads
// libfluidsynth (and so throws as fluidSynthApi() does).
QString chooseSystemSoundFont();

} // namespace kinoru
