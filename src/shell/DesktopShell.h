#pragma once
// The shell layer of the real desktop and what it stands on: the session bus's
// file manager, our own properties window where there is none, programs from PATH.
#include "platform/DesktopShellLayer.h"
#include "platform/FileManagerProperties.h"
#include "platform/ProgramStarter.h"
#include "shell/OwnPropertiesViewer.h"

namespace kinoru {

class DesktopShell {
public:
    DesktopShell();

    ShellLayer& layer() { return m_layer; }

private:
    // Declared in the order they must be built; the file manager goes first on
    // the way down, so no late D-Bus answer reaches a viewer that is gone.
    OwnPropertiesViewer m_viewer;
    ProgramStarter m_starter;
    FileManagerProperties m_fileManager;
    DesktopShellLayer m_layer;
};

} // namespace kinoru
