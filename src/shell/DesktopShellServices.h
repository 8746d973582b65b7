#pragma once
// The shell services on this desktop: the properties of the current entry's
// file, the volume mixer and the About box. The store is read at the moment of
// each call; the main window gives the owner handle and the About box's parent.
#include "shell/ShellServices.h"

#include <QPointer>
#include <QString>
#include <memory>

class QWidget;

namespace kinoru {

struct PlaylistStore;
class ShellLayer;

class DesktopShellServices : public ShellServices {
public:
    // The real desktop: the session bus's file manager or our own properties
    // window, programs from PATH. mainWindow may be given later.
    DesktopShellServices(const PlaylistStore& store, QWidget* mainWindow);
    // The same steps against a given shell layer (tests record it).
    DesktopShellServices(const PlaylistStore& store, QWidget* mainWindow, ShellLayer& shell);
    ~DesktopShellServices() override;

    void setMainWindow(QWidget* mainWindow);

    void ShowFileProperties(OnFailure rule) override;
    void OpenVolumeControl() override;
    void ShowAbout() override;

    static QString aboutTitle();
    static QString aboutText();

private:
    struct OwnedDesktop;

    const PlaylistStore& m_store;
    QPointer<QWidget> m_mainWindow;
    std::unique_ptr<OwnedDesktop> m_owned;  // only with the first constructor
    ShellLayer& m_shell;
};

} // namespace kinoru
