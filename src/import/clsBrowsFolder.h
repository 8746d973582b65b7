#pragma once
// The folder picker: set what the browser should show, call mShowDialog, then
// read the chosen folder's path and display name. Holds eight values and nothing
// else; the shell's item ID lists it is given live only within mShowDialog.
#include <QString>
#include <QtGlobal>

namespace kinoru {

class ShellFolders;

class clsBrowsFolder {
public:
    explicit clsBrowsFolder(ShellFolders& shell) : m_shell(shell) {}

    QString pPathName() const { return m_pathName; }
    QString pDisplayName() const { return m_displayName; }
    // Shows the browser and waits; false when neither a path nor a name was chosen.
    bool mShowDialog();
    void pFlags(qint32 enumNewFlags) { m_flags = enumNewFlags; }
    qint32 pFlags() const { return m_flags; }
    void pDialogTitle(QString strNewTitle) { m_dialogTitle = std::move(strNewTitle); }
    QString pDialogTitle() const { return m_dialogTitle; }
    qint32 pInitDir() const { return m_initDir; }
    void pInitDir(qint32 enumNewRoot) { m_initDir = enumNewRoot; }
    bool pUseDir() const { return m_useDir; }
    void pUseDir(bool booUse) { m_useDir = booUse; }
    QString pUseInitDir() const { return m_useInitDir; }
    void pUseInitDir(QString strNewRoot) { m_useInitDir = std::move(strNewRoot); }
    void pTarget(qint32 lngNewWindow) { m_target = lngNewWindow; }
    qint32 pTarget() const { return m_target; }

private:
    ShellFolders& m_shell;
    qint32 m_target = 0;   // owner window, 0 = none
    qint32 m_flags = 0;    // browse flags, handed over unchanged
    QString m_dialogTitle;
    QString m_useInitDir;  // root folder path, used when m_useDir
    qint32 m_initDir = 0;  // root ID list, used when !m_useDir; 0 = the desktop
    bool m_useDir = false;
    QString m_pathName;
    QString m_displayName;
};

} // namespace kinoru
