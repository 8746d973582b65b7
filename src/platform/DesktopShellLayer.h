#pragma once
// The shell layer on a Linux desktop. The verb "properties" goes to the file
// manager's properties dialog over D-Bus when the session bus offers one, else
// (and when the file manager answers with an error) to Kinoru's own properties
// window. Programs are started through ProgramStarter.
#include "platform/ShellLayer.h"

namespace kinoru {

class FileManagerProperties;
class PropertiesViewer;
class ProgramStarter;

class DesktopShellLayer : public ShellLayer {
public:
    DesktopShellLayer(FileManagerProperties& fileManager, PropertiesViewer& ownWindow, ProgramStarter& starter);

    bool ShellExecuteExA(const SHELLEXECUTEINFOA* info) override;
    qint64 startProgram(const QString& name, qint32 showState) override;

private:
    FileManagerProperties& m_fileManager;
    PropertiesViewer& m_ownWindow;
    ProgramStarter& m_starter;
};

} // namespace kinoru
