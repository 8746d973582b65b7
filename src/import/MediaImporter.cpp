/*
 * Turns a chosen file, a chosen folder or a drop into ListAdd calls on the playlist, one per file,
 * reading a false return as a playlist with no room. Both folder import and drop go through
 * addFolder, which lists the folder in the shared file-list control and counts refusals rather
 * than throwing on them. The public methods then make one KinoruError of the outcome. They differ
 * when addFolder itself throws: AddMediaFolder lets it pass, while AddDroppedItems keeps the text
 * and goes on.
 */
#include "MediaImporter.h"

#include "MediaPatterns.h"
#include "clsBrowsFolder.h"
#include "common/KinoruError.h"
#include "platform/DisplayPath.h"
#include "platform/FileList.h"
#include "platform/FileNamePattern.h"
#include "platform/NativePath.h"
#include "platform/OpenFileDialog.h"
#include "platform/PathSeparator.h"
#include "platform/ShellFolders.h"
#include "playlist/Playlist.h"
#include "playlist/PlaylistStore.h"

#include <QStringList>
#include <sys/stat.h>

namespace kinoru {

namespace {

// The capacity must be filled in before the count: each arg() takes the lowest-numbered marker
// still left.
QString playlistFullMessage(qint32 notAdded)
{
    return QStringLiteral("プレイリストがいっぱい（%1 件）になったため、%2 個のファイルを追加できませんでした。")
        .arg(kPlaylistCapacity)
        .arg(notAdded);
}

// The name after the last separator.
QString fileName(const QString& path)
{
    // With no separator, lastIndexOf gives -1 and the whole text comes back; a path that ends in
    // one gives an empty name, which is then judged as it is.
    return path.mid(path.lastIndexOf(kPathSeparator) + 1);
}

// What the dialogs add (the media pattern list, and "*.ram" of the dialog's
// fifth choice), and the further types a drop takes.
bool isDroppableMedia(const QString& name)
{
    // A dropped folder is listed with kDropPatternList alone, so a *.ram counts here when dropped
    // by itself but not when it lies inside a dropped folder.
    return matchesPatternList(name, kDropPatternList) || matchesPattern(name, u"*.ram");
}

QString noMediaMessage(const QString& folder)
{
    // Both texts go in with one arg() call, so a folder name that contains "%2" is not mistaken
    // for the second marker.
    return QStringLiteral("フォルダ「%1」には、追加できるメディアファイルがありませんでした。\n"
                          "追加するのは、名前が次のどれかに合うファイルです（大文字と小文字は区別しません）:\n%2")
        .arg(displayPath(folder), kMediaPatternList.split(u';').join(u' '));
}

// stat follows symbolic links, so a link to a folder counts as a folder. A path it cannot read
// gives false, and the drop then judges that item by its name alone.
bool isFolder(const QString& path)
{
    struct stat info {};
    return ::stat(toNativePath(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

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

// mShowDialog is true when a path or just a display name came back, so an empty path after it
// means an item was chosen that gave none. The too-long case must be asked first, because the
// general check below it would match it as well.
void MediaImporter::AddMediaFolder()
{
    clsBrowsFolder picker(m_shell);
    picker.pDialogTitle(kFolderPickerTitle);
    if (!picker.mShowDialog())
        return;
    if (picker.pPathName().isEmpty() && m_shell.lastPathTooLong())
        throw KinoruError(QStringLiteral("「%1」はパスが長すぎる (%2 バイトまで) ため、ファイルを追加できません。")
                              .arg(displayPath(picker.pDisplayName()))
                              .arg(kMaxPathBytes - 1));
    if (picker.pPathName().isEmpty())
        throw KinoruError(QStringLiteral("「%1」はファイルシステム上のフォルダではないため、ファイルを追加できません。")
                              .arg(displayPath(picker.pDisplayName())));

    // No matching file also means none refused, so at most one of the two errors below applies.
    const FolderImport imported = addFolder(picker.pPathName(), kMediaPatternList);
    if (imported.found == 0)
        throw KinoruError(noMediaMessage(picker.pPathName()));
    if (imported.notAdded > 0)
        throw KinoruError(playlistFullMessage(imported.notAdded));
}

MediaImporter::FolderImport MediaImporter::addFolder(const QString& folder, const QString& patternList)
{
    m_file1.setPath(folder);  // throws when the folder cannot be listed
    // A drop and the folder import list with patterns of their own.
    if (m_file1.pattern() != patternList)
        m_file1.setPattern(patternList);
    FolderImport imported;
    imported.found = m_file1.listCount();
    // The loop goes on after a refusal so that the message can give the full count: 10 matching
    // files with room for 7 end as found 10, notAdded 3. The listing must not change meanwhile, as
    // the names are fetched by index.
    for (qint32 i = 0; i < imported.found; ++i) {
        // One separator whatever the folder path ends with: files of "/" get two.
        if (!m_playlist.ListAdd(m_file1.path() + kPathSeparator + m_file1.name(i)))
            ++imported.notAdded;
    }
    return imported;
}

void MediaImporter::AddDroppedItems(const QStringList& paths, qint32 notLocal)
{
    qint32 notAdded = 0;
    qint32 notMedia = 0;
    QStringList failures;
    for (const QString& path : paths) {
        // The folder test comes before the name test, so a folder called "live.mp3" is imported as
        // a folder.
        if (isFolder(path)) {
            try {
                // Only notAdded is taken: a dropped folder without a matching file passes in
                // silence, unlike one chosen in the picker.
                notAdded += addFolder(path, kDropPatternList).notAdded;
            } catch (const KinoruError& e) {
                failures.append(e.message());  // the other items are still added
            }
        } else if (isDroppableMedia(fileName(path))) {
            if (!m_playlist.ListAdd(path))
                ++notAdded;
        } else {
            ++notMedia;
        }
    }
    if (notMedia > 0)
        failures.append(QStringLiteral("メディアファイルではないため、%1 個の項目を追加しませんでした。").arg(notMedia));
    // Web links and files of other hosts: nothing on this computer to add.
    if (notLocal > 0)
        failures.append(
            QStringLiteral("このコンピュータ上のファイルではないため、%1 個の項目を追加しませんでした。").arg(notLocal));
    if (notAdded > 0)
        failures.append(playlistFullMessage(notAdded));
    // One line per kind of trouble, after the folders' own messages in drop order. A song, a text
    // file and one web link dropped together add the song and throw two lines.
    if (!failures.isEmpty())
        throw KinoruError(failures.join(u'\n'));
}

} // namespace kinoru
