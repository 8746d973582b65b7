/*
 * Turns a program name into an ordered list of candidates and starts the first that works. start
 * builds the list, tryStart resolves each candidate through findInPath and launches it detached,
 * and the first success ends the loop with its process id. Candidates that fail are collected as
 * text, so the final KinoruError can name them all.
 */
#include "ProgramStarter.h"

#include "common/KinoruError.h"

#include <QProcess>
#include <QStandardPaths>

namespace kinoru {

QString ProgramCandidate::describe() const
{
    return arguments.isEmpty() ? program : program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
}

const QList<ProgramCandidate>& ProgramStarter::desktopMixers()
{
    static const QList<ProgramCandidate> mixers{
        {QStringLiteral("pavucontrol"), {}, {}},
        {QStringLiteral("pavucontrol-qt"), {}, {}},
        {QStringLiteral("pwvucontrol"), {}, {}},
        {QStringLiteral("mate-volume-control"), {}, {}},
        {QStringLiteral("gnome-control-center"), {QStringLiteral("sound")}, {}},
        {QStringLiteral("kcmshell6"), {QStringLiteral("kcm_pulseaudio")}, {}},
        {QStringLiteral("kcmshell5"), {QStringLiteral("kcm_pulseaudio")}, {}},
        {QStringLiteral("qasmixer"), {}, {}},
        {QStringLiteral("x-terminal-emulator"), {QStringLiteral("-e"), QStringLiteral("alsamixer")},
         QStringLiteral("alsamixer")},
    };
    return mixers;
}

ProgramStarter::ProgramStarter(std::optional<QString> searchPath) : m_searchPath(std::move(searchPath)) {}

QString ProgramStarter::findInPath(const QString& program) const
{
    const QString path = m_searchPath ? *m_searchPath : qEnvironmentVariable("PATH");
    // An empty entry would mean the current folder; a program is never taken from there.
    const QStringList folders = path.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // findExecutable given an empty list searches the environment's PATH instead, so an empty
    // search path has to stop here to find nothing.
    if (folders.isEmpty())
        return {};
    return QStandardPaths::findExecutable(program, folders);
}

bool ProgramStarter::tryStart(const ProgramCandidate& candidate, qint64& pid) const
{
    const QString found = findInPath(candidate.program);
    if (found.isEmpty())
        return false;
    // A terminal would start even without alsamixer and count as a success, so the second program
    // is looked up before anything is launched.
    if (!candidate.alsoNeeds.isEmpty() && findInPath(candidate.alsoNeeds).isEmpty())
        return false;
    // The empty working directory lets the program inherit this process's own.
    return QProcess::startDetached(found, candidate.arguments, QString(), &pid);
}

qint64 ProgramStarter::start(const QString& name, qint32 showState)
{
    Q_UNUSED(showState);  // see the header: the desktop gives a new window the focus
    // The name itself goes first, so a real sndvol32 in PATH wins over the desktop's mixers; any
    // other name has this one candidate.
    QList<ProgramCandidate> candidates{{name, {}, {}}};
    if (name == QLatin1String(kWindowsMixer))
        candidates += desktopMixers();

    qint64 pid = 0;
    QStringList tried;
    for (const ProgramCandidate& candidate : candidates) {
        if (tryStart(candidate, pid))
            return pid;
        tried << candidate.describe();
    }
    const QString what = name == QLatin1String(kWindowsMixer)
                             ? QStringLiteral("ボリュームコントロールを起動できませんでした。")
                             : QStringLiteral("プログラム「%1」を起動できませんでした。").arg(name);
    throw KinoruError(what + QStringLiteral("\n次のプログラムを試しましたが、見つからないか起動できませんでした: ")
                      + tried.join(QStringLiteral("、")));
}

} // namespace kinoru
