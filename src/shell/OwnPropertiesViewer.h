#pragma once
// Opens a PropertiesWindow for the shell layer when the desktop has no file
// manager that shows properties. A file has at most one such window: asking
// again for a file whose window is open brings that window to the front.
#include "platform/PropertiesViewer.h"

#include <QByteArray>
#include <QPointer>
#include <map>

namespace kinoru {

class PropertiesWindow;

class OwnPropertiesViewer : public PropertiesViewer {
public:
    void showProperties(const QByteArray& nativePath, QWidget* owner) override;

private:
    // By the file's exact bytes; an entry turns null when its window closes.
    std::map<QByteArray, QPointer<PropertiesWindow>> m_open;
};

} // namespace kinoru
