/*
 * Starts the preload, then hands each call unchanged to the wrapped import.
 */
#include "PreloadingImport.h"

#include "engine/PlaybackPreload.h"

namespace kinoru {

// Only references are kept: both objects must outlive this one.
PreloadingImport::PreloadingImport(MediaImport& import, PlaybackPreload& preload) : m_import(import), m_preload(preload)
{
}

void PreloadingImport::AddMediaFile()
{
    m_preload.start();
    m_import.AddMediaFile();
}

void PreloadingImport::AddMediaFolder()
{
    m_preload.start();
    m_import.AddMediaFolder();
}

void PreloadingImport::AddDroppedItems(const QStringList& paths, qint32 notLocal)
{
    // Starts even when paths is empty.
    m_preload.start();
    m_import.AddDroppedItems(paths, notLocal);
}

} // namespace kinoru
