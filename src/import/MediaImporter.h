#pragma once
// Adding media to the playlist: one file chosen in the open-file dialog, or every
// matching file of a chosen folder, each through its own ListAdd. What could be
// added stays added; a failure the user must hear of is thrown afterwards as
// KinoruError (a chosen item that is no folder, a folder that cannot be listed,
// files the full playlist could not take, counted in one message; a chosen
// folder without a matching file, with the types looked for). Dropped items
// are added as the dialogs add them, with the further types the engine plays
// (kDropExtraPatterns): a media file (or a *.ram) by ListAdd, a folder by the
// folder import of that folder; the rest are counted in one message,
// and the items that name no file of this computer in another.
#include "MediaImport.h"

namespace kinoru {

class Playlist;
class OpenFileDialog;
class FileList;
class ShellFolders;

class MediaImporter : public MediaImport {
public:
    // commonDialog1 and file1 are the window's controls; the shell shows the folder picker.
    MediaImporter(Playlist& playlist, OpenFileDialog& commonDialog1, FileList& file1, ShellFolders& shell);

    void AddMediaFile() override;
    void AddMediaFolder() override;
    void AddDroppedItems(const QStringList& paths, qint32 notLocal) override;

private:
    struct FolderImport {
        qint32 found = 0;     // matching files in the folder
        qint32 notAdded = 0;  // of those, the ones the full playlist could not take
    };
    // Every file of the folder matching the pattern list, each by its own
    // ListAdd. Throws when the folder cannot be listed.
    FolderImport addFolder(const QString& folder, const QString& patternList);

    Playlist& m_playlist;
    OpenFileDialog& m_commonDialog1;
    FileList& m_file1;
    ShellFolders& m_shell;
};

} // namespace kinoru
