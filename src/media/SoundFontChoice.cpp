/*
 * Picks the soundfont file by trying candidates in order of preference and returning the first
 * whose header fits. The system variant asks libfluidsynth for its configured default and passes
 * that, with two fixed folders, to the general search, which does the checking and throws when
 * nothing fits.
 */
#include "SoundFontChoice.h"

#include "BoundedFile.h"
#include "FluidSynthApi.h"
#include "common/KinoruError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kinoru {

namespace {

bool isSoundFont(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    // Twelve bytes cover the RIFF tag, the size and the form type; a shorter file fails the size
    // test.
    const QByteArray start = readFileStart(path, 12);
    return start.size() == 12 && start.startsWith("RIFF") && start.mid(8) == "sfbk";
}

QString fluidSynthDefaultSoundFont()
{
    const FluidSynthApi& api = fluidSynthApi();
    fluid_settings_t* settings = api.new_settings();
    if (!settings)
        return {};
    char* value = nullptr;
    QString path;
    // On failure path stays empty, which chooseSoundFont takes as no default.
    if (api.settings_dupstr(settings, "synth.default-soundfont", &value) == FLUID_OK && value)
        path = QFile::decodeName(value);
    api.free(value);
    api.delete_settings(settings);
    return path;
}

} // namespace

QString chooseSoundFont(const QString& defaultSoundFont, const QList<SoundFontFolder>& folders)
{
    if (!defaultSoundFont.isEmpty() && isSoundFont(defaultSoundFont))
        return defaultSoundFont;
    // Folder order outranks name order, and a folder that does not exist simply lists no names.
    for (const SoundFontFolder& f : folders) {
        const QDir dir(f.folder);
        const QStringList names = dir.entryList({QStringLiteral("*.") + f.suffix}, QDir::Files | QDir::Readable, QDir::Name);
        for (const QString& name : names) {
            if (isSoundFont(dir.filePath(name)))
                return dir.filePath(name);
        }
    }
    throw KinoruError(QStringLiteral("MIDI を再生するための音色データ (SoundFont) が見つかりません。"
                                     "パッケージ fluid-soundfont-gm か timgm6mb-soundfont をインストールしてください。"));
}

QString chooseSystemSoundFont()
{
    return chooseSoundFont(fluidSynthDefaultSoundFont(), {{QStringLiteral("/usr/share/sounds/sf2"), QStringLiteral("sf2")},
                                                          {QStringLiteral("/usr/share/sounds/sf3"), QStringLiteral("sf3")}});
}

} // namespace kinoru
