#pragma once
// Opens a PropertiesWindow for the shell layer when the desktop has no file
// manager that shows properties.
#include "platform/PropertiesViewer.h"

namespace kinoru {

class OwnPropertiesViewer : public PropertiesViewer {
public:
    void showProperties(const QByteArray& nativePath, QWidget* owner) override;
};

} // namespace kinoru
