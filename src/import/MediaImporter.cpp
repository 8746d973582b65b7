#include "MediaImporter.h"

#include "MediaPatterns.h"
#include "clsBrowsFolder.h"
#include "common/KinoruError.h"
#include "platform/DisplayPath.h"
#include "platform/FileList.h"
#include "platform/OpenFileDialog.h"
#include "platform/PathSeparator.h"
#include "playlist/Playlist.h"
#include "playlist/PlaylistStore.h"

namespace kinoru {

MediaImporter::MediaImporter(Playlist& playlist, OpenFileDialog& commonDialog1, FileList& file1, ShellFolders& shell)
    : m_playlist(playlist), m_commonDialog1(commonDialog1), m_file1(file1), m_shell(shell)
{
}

void MediaImporter::AddMediaFile()
{
    m_commonDialog1.setFilter(kOpenFileFilter);
    m_commonDialog1.showOpen();
    const QString path = m_commonDialog1.fileName();
    if (path.isEmpty())
        return;  // cancelled
    if (!m_playlist.ListAdd(path))
        throw KinoruError(QStringLiteral("プレイリストがいっぱい（%1 件）のため、ファイル「%2」を追加できませんでした。")
                              .arg(kPlaylistCapacity)
                              .arg(displayPath(path)));
}

void MediaImporter::AddMediaFolder()
{
    clsBrowsFolder picker(m_shell);
    picker.pDialogTitle(kFolderPickerTitle);
    if (!picker.mShowDialog())
        return;
    if (picker.pPathName().isEmpty())
        throw KinoruError(QStringLiteral("「%1」はファイルシステム上のフォルダではないため、ファイルを追加できません。")
                              .arg(displayPath(picker.pDisplayName())));

    m_file1.setPath(picker.pPathName());  // throws when the folder cannot be listed
    const qint32 n = m_file1.listCount();
    qint32 notAdded = 0;
    for (qint32 i = 0; i < n; ++i) {
        // One separator whatever the folder path ends with: files of "/" get two.
        if (!m_playlist.ListAdd(m_file1.path() + kPathSeparator + m_file1.name(i)))
            ++notAdded;
    }
    if (notAdded > 0)
        throw KinoruError(QStringLiteral("プレイリストがいっぱい（%1 件）になったため、%2 個のファイルを追加できませんでした。")
                              .arg(kPlaylistCapacity)
                              .arg(notAdded));
}

} // namespace kinoru
