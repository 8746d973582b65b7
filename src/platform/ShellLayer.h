#pragma once
// The two calls the shell services make into the desktop: run a verb on a file
// and start a program by name. DesktopShellLayer is the real one; tests record.
#include "platform/ShellExecuteInfo.h"

#include <QString>

namespace kinoru {

class ShellLayer {
public:
    virtual ~ShellLayer() = default;
    // Runs info->lpVerb on info->lpFile. Returns at once; false when the verb
    // could not even be started. Never throws.
    virtual bool ShellExecuteExA(const SHELLEXECUTEINFOA* info) = 0;
    // Starts a program named without folder or extension, detached. Returns its
    // process id; throws KinoruError naming what was tried when none could start.
    virtual qint64 startProgram(const QString& name, qint32 showState) = 0;
};

} // namespace kinoru
