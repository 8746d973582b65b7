#pragma once
// Kinoru's own properties window, as the shell layer asks for it when the
// desktop offers no file manager to show a file's properties.
#include <QByteArray>

class QWidget;

namespace kinoru {

class PropertiesViewer {
public:
    virtual ~PropertiesViewer() = default;
    // nativePath: the file's exact bytes on disk; owner may be null.
    // Opens a non-modal window and returns at once.
    virtual void showProperties(const QByteArray& nativePath, QWidget* owner) = 0;
};

} // namespace kinoru
