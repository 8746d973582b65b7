/*
 * Checks a shell request, then shows the properties of the named file through the file manager, or
 * in the program's own window when that is not available. Starting a program is passed straight
 * on.
 */
#include "DesktopShellLayer.h"

#include "platform/FileManagerProperties.h"
#include "platform/ProgramStarter.h"
#include "platform/PropertiesViewer.h"

#include <QPointer>
#include <QWidget>
#include <cstring>

namespace kinoru {

DesktopShellLayer::DesktopShellLayer(FileManagerProperties& fileManager, PropertiesViewer& ownWindow,
                                     ProgramStarter& starter)
    : m_fileManager(fileManager), m_ownWindow(ownWindow), m_starter(starter)
{
}

bool DesktopShellLayer::ShellExecuteExA(const SHELLEXECUTEINFOA* info)
{
    if (!info || info->cbSize != kShellExecuteInfoSize32 || !info->lpVerb || !info->lpFile || !*info->lpFile)
        return false;
    if (qstricmp(info->lpVerb, "properties") != 0)
        return false;  // the only verb the program asks for
    try {
        // Copies the bytes, because the callback below may run after the caller's buffer is gone.
        const QByteArray path(info->lpFile, qsizetype(std::strlen(info->lpFile)));
        // A QPointer turns null if the owner window is destroyed before the callback runs.
        QPointer<QWidget> owner = info->hwnd ? QWidget::find(WId(info->hwnd)) : nullptr;
        if (m_fileManager.available()) {
            // Lets the callback capture the viewer itself instead of this layer; the viewer must
            // still exist when it runs.
            PropertiesViewer& ownWindow = m_ownWindow;
            m_fileManager.showItemProperties(path, [&ownWindow, path, owner] { ownWindow.showProperties(path, owner); });
        } else {
            m_ownWindow.showProperties(path, owner);
        }
        return true;
    } catch (...) {
        return false;  // the caller does not look at the result; nothing escapes
    }
}

qint64 DesktopShellLayer::startProgram(const QString& name, qint32 showState)
{
    return m_starter.start(name, showState);
}

} // namespace kinoru
