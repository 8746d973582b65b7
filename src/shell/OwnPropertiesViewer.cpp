#include "OwnPropertiesViewer.h"

#include "shell/PropertiesWindow.h"

namespace kinoru {

void OwnPropertiesViewer::showProperties(const QByteArray& nativePath, QWidget* owner)
{
    std::erase_if(m_open, [](const auto& entry) { return entry.second.isNull(); });
    QPointer<PropertiesWindow>& window = m_open[nativePath];
    if (!window)
        window = new PropertiesWindow(nativePath, owner);  // deletes itself on close, or goes with its owner
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace kinoru
