#pragma once
// The ways media reach the playlist, as the main window calls them.
// A failure (a folder that cannot be listed, files the full playlist could not
// take) is thrown as KinoruError after whatever could be added was added.
#include <QStringList>

namespace kinoru {

class MediaImport {
public:
    virtual ~MediaImport() = default;
    virtual void AddMediaFile() = 0;
    virtual void AddMediaFolder() = 0;
    // Files and folders dropped onto the list, in the order dropped; notLocal
    // counts the dropped items that name no local file.
    virtual void AddDroppedItems(const QStringList& paths, qint32 notLocal) = 0;
};

} // namespace kinoru
