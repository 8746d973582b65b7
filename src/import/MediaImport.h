#pragma once
// The two ways media reach the playlist, as the main window calls them.
// A failure (a folder that cannot be listed, files the full playlist could not
// take) is thrown as KinoruError after whatever could be added was added.
namespace kinoru {

class MediaImport {
public:
    virtual ~MediaImport() = default;
    virtual void AddMediaFile() = 0;
    virtual void AddMediaFolder() = 0;
};

} // namespace kinoru
