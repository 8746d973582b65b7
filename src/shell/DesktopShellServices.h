#pragma once
// The shell services on this desktop: the properties of the current entry's
// file, the volume mixer and the About box. The store is read at the moment of
// each call; the main window gives the owner handle and the About box's parent.
#include "shell/ShellServices.h"

#include <QPointer>
#include <QString>

class QWidget;

namespace kinoru {

struct PlaylistStore;
class ShellLayer;

class DesktopShellServices : public ShellServices {
public:
    // shell is the desktop's shell layer (DesktopShell) or one that tests record.
    DesktopShellServices(const PlaylistStore& store, QWidget* mainWindow, ShellLayer& shell);

    void ShowFileProperties(OnFailure rule) override;
    void OpenVolumeControl() override;
    void ShowAbout() override;

    static QString aboutTitle();
    static QString aboutText();

private:
    const PlaylistStore& m_store;
    QPointer<QWidget> m_mainWindow;
    ShellLayer& m_shell;
};

} // namespace kinoru
