#pragma once
// Starting a program by name: a search of PATH, started detached and without a
// shell, so nothing in a name or argument is ever interpreted. The Windows
// mixer's name "sndvol32" maps to this desktop's mixer when no program of that
// name exists: the first of desktopMixers() that can be started.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kinoru {

struct ProgramCandidate {
    QString program;         // looked up in PATH
    QStringList arguments;   // given as they are, one argument each
    QString alsoNeeds;       // a second program that must be in PATH too, or empty
    QString describe() const;  // "program arg ..." for messages
};

class ProgramStarter {
public:
    static constexpr const char* kWindowsMixer = "sndvol32";

    // The mixers tried, in this order, for "sndvol32":
    //   pavucontrol, pavucontrol-qt, pwvucontrol   (PulseAudio / PipeWire)
    //   mate-volume-control                        (MATE)
    //   gnome-control-center sound                 (GNOME)
    //   kcmshell6 kcm_pulseaudio, kcmshell5 kcm_pulseaudio  (KDE Plasma)
    //   qasmixer, x-terminal-emulator -e alsamixer (ALSA)
    static const QList<ProgramCandidate>& desktopMixers();

    // searchPath: the PATH to search, or the environment's PATH at each call.
    explicit ProgramStarter(std::optional<QString> searchPath = std::nullopt);

    // Starts the program and returns its process id. A detached program opens its
    // window in its normal state and the window manager gives it the focus, which
    // is what show state 1 asks; nothing waits for it.
    // Throws KinoruError naming every program tried when none could be started.
    qint64 start(const QString& name, qint32 showState);

private:
    QString findInPath(const QString& program) const;
    bool tryStart(const ProgramCandidate& candidate, qint64& pid) const;

    std::optional<QString> m_searchPath;
};

} // namespace kinoru
