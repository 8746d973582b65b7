#include "OwnPropertiesViewer.h"

#include "shell/PropertiesWindow.h"

namespace kinoru {

void OwnPropertiesViewer::showProperties(const QByteArray& nativePath, QWidget* owner)
{
    auto* window = new PropertiesWindow(nativePath, owner);  // deletes itself on close, or goes with its owner
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace kinoru
