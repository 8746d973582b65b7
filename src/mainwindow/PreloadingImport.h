#pragma once
// The import the window calls, with the playback engine loading in the
// background from the moment the user starts adding media: opening either
// dialog or dropping items is a step toward playing, and the user's choice
// leaves the engine time to load. A user who never adds media never loads it.
#include "import/MediaImport.h"

namespace kinoru {

class PlaybackPreload;

class PreloadingImport : public MediaImport {
public:
    PreloadingImport(MediaImport& import, PlaybackPreload& preload);

    void AddMediaFile() override;
    void AddMediaFolder() override;
    void AddDroppedItems(const QStringList& paths, qint32 notLocal) override;

private:
    MediaImport& m_import;
    PlaybackPreload& m_preload;
};

} // namespace kinoru
