// Adding one file or a whole folder to the playlist: with fakes for the dialog
// and the file list where the logic is the point, on real folders (and libmpv)
// where the user meets real files.
#include "common/KinoruError.h"
#include "fixtures/NativeFiles.h"
#include "fixtures/QtGTestPrinters.h"
#include "fixtures/RecordingListView.h"
#include "fixtures/RecordingShellFolders.h"
#include "fixtures/TestMedia.h"
#include "import/MediaImporter.h"
#include "import/MediaPatterns.h"
#include "platform/FileListBox.h"
#include "platform/NativePath.h"
#include "platform/OpenFileDialog.h"
#include "playlist/Playlist.h"
#include "playlist/PlaylistStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <mpv/client.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;
using test::RecordingShellFolders;

// Drives the importer through its three ways in, choosing a file, importing a folder and taking a
// drop, and reads the outcome from the playlist store, the recorded list lines and the text of a
// KinoruError. The fixture wires one importer to this fake dialog, a real file list and a
// recording shell. Some tests build a second importer over a fake file list, sharing the fixture's
// playlist. Files are made under raw native names in a temporary directory, and the last test has
// libmpv open what was imported.
class FakeOpenFileDialog : public OpenFileDialog {
public:
    QString answer;  // the path chosen at the next show; empty = cancel
    QStringList filtersAtShow;

    void setFilter(const QString& filter) override { m_filter = filter; }
    QString filter() const override { return m_filter; }
    void showOpen() override
    {
        filtersAtShow << m_filter;
        m_fileName = answer;
    }
    QString fileName() const override { return m_fileName; }

private:
    QString m_filter;
    QString m_fileName;
};

// A file list that reports what it is told, as the one of a root folder would.
class FakeFileList : public FileList {
public:
    QString reportedPath;
    QStringList names;
    QStringList setPaths;

    // Only records the folder. What path() and names give is set by the test, so the reported path
    // can differ from the one handed in.
    void setPath(const QString& folder) override { setPaths << folder; }
    QString path() const override { return reportedPath; }
    void setPattern(const QString&) override {}
    QString pattern() const override { return kMediaPatternList; }
    qint32 listCount() const override { return qint32(names.size()); }
    // value() gives an empty string for an index outside the list instead of asserting.
    QString name(qint32 index) const override { return names.value(index); }
};

class MediaImporterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_file1.setPattern(kMediaPatternList);
    }
    // The tree is removed by its native bytes, since some tests leave names in it that are not
    // valid UTF-8.
    void TearDown() override { test::removeNativeTree(toNativePath(m_dir.path())); }

    // The picker will choose this folder.
    void pickFolder(const QByteArray& folder)
    {
        // Any non-zero result stands for a chosen item; 0 would be a cancel. The display name is
        // what follows the last slash, so "/tmp/x" gives "x", and a path ending in a slash gives
        // an empty name.
        m_shell.browseResult = 7;
        m_shell.writtenName = folder.mid(folder.lastIndexOf('/') + 1);
        m_shell.path = folder;
    }
    QByteArray folder() const { return toNativePath(m_dir.path()); }
    void makeFiles(const QByteArray& in, std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            ASSERT_TRUE(test::touchNative(in + '/' + name)) << name;
    }
    void addExisting(std::initializer_list<const char*> paths)
    {
        for (const char* path : paths)
            ASSERT_TRUE(m_playlist.ListAdd(QString::fromUtf8(path)));
        // Adding the entries rebuilds the list too. Zeroing the count here lets a test count just
        // the rebuilds that the import causes.
        m_list.clears = 0;
    }
    QStringList entries() const
    {
        QStringList out;
        // Entries are numbered from 1, and slot 0 is not part of the playlist. The result is
        // 0-based again, so entries().value(0) is strFiles[1].
        for (qint32 n = 1; n <= m_store->lngFileCount; ++n)
            out << m_store->strFiles[size_t(n)];
        return out;
    }
    QString importFolderFailure()
    {
        // Uses the fixture's importer, and so the real file list. An empty result means that
        // nothing was thrown.
        try {
            m_importer.AddMediaFolder();
        } catch (const KinoruError& e) {
            return e.message();
        }
        return {};
    }

    QTemporaryDir m_dir;
    // The order of these members matters: the playlist is built from the store and the list view,
    // and the importer from the playlist, dialog, file list and shell. Each must be declared after
    // what it refers to, as members are constructed in order of declaration.
    std::unique_ptr<PlaylistStore> m_store = std::make_unique<PlaylistStore>();
    test::RecordingListView m_list;
    Playlist m_playlist{*m_store, m_list};
    FakeOpenFileDialog m_dialog;
    FileListBox m_file1;
    RecordingShellFolders m_shell;
    MediaImporter m_importer{m_playlist, m_dialog, m_file1, m_shell};
};

TEST_F(MediaImporterTest, AddMediaFileSetsTheFilterAndAddsTheChosenPathEachTime)
{
    m_dialog.answer = u"/home/u/動画/intro.MPG"_s;
    m_importer.AddMediaFile();
    m_importer.AddMediaFile();  // the same file again: no check for duplicates

    // Pairs of a label and its patterns, with a bar after the last pair as well. The comma in
    // "*.m1v,*.mpa" belongs to the expected text; patterns are otherwise parted by semicolons.
    const QString filter = u"All Supported Movie Types|*.mpg;*.rm;*.avi;*.asf;*.wax;*.asx;*.mpeg;*.m1v,*.mpa;"
                           u"*.mpe;*.qt;*.aif;*.aifc;*.aiff;*.mov;*.au;*.snd;*.mp3;*.mp2;*.wma;*.mid;*.rmi|"
                           u"MPEG MOVIE(*.mpg)|*.mpg;*.mpeg|WindowsMedia(*.asf)|*.asf|"
                           u"Apple QuickTime(*.qt,*.mov)|*.qt;*.mov|Real Audio(*.rm,*.ram)|*.rm;*.ram|"_s;
    EXPECT_EQ(m_dialog.filtersAtShow, (QStringList{filter, filter}));
    EXPECT_EQ(entries(), (QStringList{m_dialog.answer, m_dialog.answer}));
    EXPECT_EQ(m_list.lines, (QStringList{u"1  intro.MPG"_s, u"2  intro.MPG"_s}));
}

TEST_F(MediaImporterTest, AddMediaFileCancelledAddsNothingAndRebuildsNothing)
{
    addExisting({"/a/one.mpg"});
    m_importer.AddMediaFile();
    EXPECT_EQ(entries(), QStringList{u"/a/one.mpg"_s});
    EXPECT_EQ(m_list.clears, 0);
}

TEST_F(MediaImporterTest, AddMediaFileOnAFullPlaylistSaysSoAndKeepsTheEntries)
{
    // Fills the slots directly, without ListAdd, so no list lines are built for these entries. The
    // last index is kPlaylistCapacity itself, because slot 0 stays out of use.
    for (qint32 n = 1; n <= kPlaylistCapacity; ++n)
        m_store->strFiles[size_t(n)] = u"/full/%1.mpg"_s.arg(n);
    m_store->lngFileCount = kPlaylistCapacity;
    m_dialog.answer = u"/a/late.mpg"_s;
    try {
        m_importer.AddMediaFile();
        ADD_FAILURE() << "no failure reported";
    } catch (const KinoruError& e) {
        EXPECT_TRUE(e.message().contains(u"いっぱい")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(u"late.mpg")) << e.message().toStdString();
    }
    EXPECT_EQ(m_store->lngFileCount, kPlaylistCapacity);
    EXPECT_EQ(m_store->strFiles[kPlaylistCapacity], u"/full/10000.mpg");
}

TEST_F(MediaImporterTest, AddMediaFolderAppendsTheMatchingFilesAfterTheEntriesThere)
{
    // "b.AVI" has to match *.avi whatever its case. "clip.m1v" is left out, because "*.m1v,*.mpa"
    // is taken as one single pattern.
    makeFiles(folder(), {"b.AVI", "a.mpg", "notes.txt", "c.mp3", "clip.m1v"});
    addExisting({"/old/x.mpg", "/old/y.mpg"});
    // The picked path ends in a slash here, yet the entries expected below have a single separator
    // before the file name.
    pickFolder(folder() + '/');

    m_importer.AddMediaFolder();

    // The picker as the import sets it: only the title.
    EXPECT_EQ(m_shell.titleBytes, QByteArray("フォルダを選択してください"));
    EXPECT_EQ(m_shell.record.hwndOwner, 0);
    EXPECT_EQ(m_shell.record.ulFlags, 0);
    EXPECT_EQ(m_shell.record.pidlRoot, 0);
    const QString dir = m_dir.path();
    EXPECT_EQ(entries(), (QStringList{u"/old/x.mpg"_s, u"/old/y.mpg"_s, dir + u"/a.mpg"_s, dir + u"/b.AVI"_s,
                                      dir + u"/c.mp3"_s}));
    EXPECT_EQ(m_list.lines, (QStringList{u"1  x.mpg"_s, u"2  y.mpg"_s, u"3  a.mpg"_s, u"4  b.AVI"_s, u"5  c.mp3"_s}));
    EXPECT_EQ(m_list.clears, 3);  // one rebuild per file
}

TEST_F(MediaImporterTest, AddMediaFolderOfJapaneseNamesInNaturalOrder)
{
    const QByteArray japanese = folder() + "/日本語のフォルダ";
    ASSERT_TRUE(QDir().mkdir(fromNativePath(japanese)));
    makeFiles(japanese, {"第10話.mpg", "第2話.mpg", "第1話.mpg"});
    pickFolder(japanese);
    m_importer.AddMediaFolder();
    // Digits compare as numbers: 2 comes before 10, where a comparison character by character
    // would put 第10話 before 第2話.
    EXPECT_EQ(m_list.lines, (QStringList{u"1  第1話.mpg"_s, u"2  第2話.mpg"_s, u"3  第10話.mpg"_s}));
    EXPECT_EQ(entries().value(0), fromNativePath(japanese) + u"/第1話.mpg"_s);
}

TEST_F(MediaImporterTest, FilesOfTheRootFolderGetADoubledSeparator)
{
    FakeFileList file1;
    file1.reportedPath = u"/"_s;
    file1.names = QStringList{u"a.mpg"_s, u"b.mp3"_s};
    MediaImporter importer(m_playlist, m_dialog, file1, m_shell);
    pickFolder("/");
    importer.AddMediaFolder();
    EXPECT_EQ(file1.setPaths, QStringList{u"/"_s});
    // An entry is the list's path, a slash and the name, so "/" and "a.mpg" give "//a.mpg". The
    // shown line keeps just the part after the last slash and does not reveal the doubling.
    EXPECT_EQ(entries(), (QStringList{u"//a.mpg"_s, u"//b.mp3"_s}));
    EXPECT_EQ(m_list.lines, (QStringList{u"1  a.mpg"_s, u"2  b.mp3"_s}));
}

TEST_F(MediaImporterTest, NothingChosenOrNothingToAddLeavesThePlaylistAlone)
{
    FakeFileList file1;
    MediaImporter importer(m_playlist, m_dialog, file1, m_shell);
    addExisting({"/old/x.mpg"});

    importer.AddMediaFolder();  // the picker cancelled
    // The file list was not even given a folder, so a cancel ends the import before that step.
    EXPECT_TRUE(file1.setPaths.isEmpty());

    // A folder without matching files adds nothing and says so, with the types it looks for.
    makeFiles(folder(), {"readme.txt", "clip.mpa"});
    // From here the fixture's importer is used, with the real file list reading the real folder.
    // "clip.mpa" does not match, for the same reason as a .m1v file.
    pickFolder(folder());
    const QString message = importFolderFailure();

    EXPECT_EQ(entries(), QStringList{u"/old/x.mpg"_s});
    EXPECT_EQ(m_list.clears, 0);
    EXPECT_TRUE(message.contains(u"「"_s + m_dir.path() + u"」"_s)) << message.toStdString();
    // The message lists the patterns with spaces in place of the semicolons, and the joined pair
    // stays together as one item.
    EXPECT_TRUE(message.contains(u"*.mpg *.rm *.avi *.asf"_s)) << message.toStdString();
    EXPECT_TRUE(message.contains(u" *.m1v,*.mpa "_s)) << message.toStdString();
    EXPECT_TRUE(message.endsWith(u"*.mid *.rmi"_s)) << message.toStdString();
}

TEST_F(MediaImporterTest, AnItemWithoutAPathOrAFolderThatCannotBeListedIsReported)
{
    FakeFileList file1;
    MediaImporter importer(m_playlist, m_dialog, file1, m_shell);
    m_shell.browseResult = 3;
    m_shell.writtenName = "デスクトップ";
    // A result without a path is an item such as the desktop. The message can then name it only by
    // its display name.
    m_shell.path.reset();
    QString message;
    try {
        importer.AddMediaFolder();
    } catch (const KinoruError& e) {
        message = e.message();
    }
    EXPECT_TRUE(message.contains(u"「デスクトップ」")) << message.toStdString();
    EXPECT_TRUE(message.contains(u"ファイルシステム上のフォルダではない")) << message.toStdString();
    EXPECT_TRUE(file1.setPaths.isEmpty());

    // A folder whose path is longer than the platform's limit is named as such.
    m_shell.writtenName = "長い名前のフォルダ";
    // The path is still unset from the case before, so this flag alone turns the message from "not
    // a folder of the file system" into "path too long".
    m_shell.pathTooLong = true;
    try {
        importer.AddMediaFolder();
    } catch (const KinoruError& e) {
        message = e.message();
    }
    m_shell.pathTooLong = false;
    EXPECT_TRUE(message.contains(u"「長い名前のフォルダ」はパスが長すぎる (4095 バイトまで)")) << message.toStdString();
    EXPECT_TRUE(file1.setPaths.isEmpty());

    // This folder was never created. The shell still returns its path, so the failure comes from
    // listing it, and the message gives the full path.
    pickFolder(folder() + "/gone");
    message = importFolderFailure();
    EXPECT_TRUE(message.contains(m_dir.path() + u"/gone"_s)) << message.toStdString();
    EXPECT_EQ(m_store->lngFileCount, 0);
    EXPECT_EQ(m_list.clears, 0);
}

TEST_F(MediaImporterTest, AFolderBeyondCapacityAddsWhatFitsAndCountsTheRestOnce)
{
    // Leaves two free slots, 9999 and 10000. Of the five files, 1.mpg and 2.mpg take them in
    // natural order, and the message has to count the other three together.
    for (qint32 n = 1; n <= kPlaylistCapacity - 2; ++n)
        m_store->strFiles[size_t(n)] = u"/near/%1.mpg"_s.arg(n);
    m_store->lngFileCount = kPlaylistCapacity - 2;
    makeFiles(folder(), {"1.mpg", "2.mpg", "3.mpg", "4.mpg", "5.mpg"});
    pickFolder(folder());

    const QString message = importFolderFailure();

    EXPECT_TRUE(message.contains(u"3 個")) << message.toStdString();
    EXPECT_EQ(m_store->lngFileCount, kPlaylistCapacity);
    EXPECT_EQ(m_store->strFiles[kPlaylistCapacity - 2], u"/near/9998.mpg");
    EXPECT_EQ(m_store->strFiles[kPlaylistCapacity - 1], m_dir.path() + u"/1.mpg"_s);
    EXPECT_EQ(m_store->strFiles[kPlaylistCapacity], m_dir.path() + u"/2.mpg"_s);
    EXPECT_TRUE(m_store->strFiles[0].isEmpty());
}

// Returns the text of what the drop reports, or an empty string when it has nothing to say. A
// message does not mean that nothing was added: what fits or matches goes in before the exception
// is thrown. Items without a local path cannot be in the path list, so they come as a number.
QString dropFailure(MediaImporter& importer, const QStringList& paths, qint32 notLocal = 0)
{
    try {
        importer.AddDroppedItems(paths, notLocal);
    } catch (const KinoruError& e) {
        return e.message();
    }
    return {};
}

// Dropped items go in as the dialogs add them, in the order dropped: media (and
// *.ram) by ListAdd, a folder by its folder import; the rest counted once.
TEST_F(MediaImporterTest, DroppedFilesAndFoldersAreAddedInTheOrderDropped)
{
    const QByteArray dir = folder();
    ASSERT_EQ(::mkdir(dir + "/sub", 0755), 0);
    // The byte 0xE9 alone is not valid UTF-8, so this name tests that a dropped path keeps its
    // bytes on the way through QString and back.
    makeFiles(dir, {"z.mpg", "stream.RAM", "notes.txt", "clip.m1v", "caf\xe9.avi", "sub/2.mp3", "sub/10.mp3",
                    "sub/cover.jpg"});
    addExisting({"/old/x.mpg"});
    const QString d = m_dir.path();
    const QString legacy = fromNativePath(dir + "/caf\xe9.avi");

    const QString message = dropFailure(m_importer, {d + u"/z.mpg"_s, d + u"/notes.txt"_s, d + u"/sub"_s,
                                                     d + u"/stream.RAM"_s, d + u"/clip.m1v"_s, legacy},
                                        1);

    // The folder's files stand where the folder was dropped, between z.mpg and stream.RAM, and are
    // in natural order among themselves. The other items keep the order of the drop.
    EXPECT_EQ(entries(), (QStringList{u"/old/x.mpg"_s, d + u"/z.mpg"_s, d + u"/sub/2.mp3"_s, d + u"/sub/10.mp3"_s,
                                      d + u"/stream.RAM"_s, legacy}));
    EXPECT_EQ(toNativePath(entries().last()), dir + "/caf\xe9.avi");
    // notes.txt and clip.m1v; the folder's cover is passed over; the item that names no local file is told apart.
    EXPECT_EQ(message, u"メディアファイルではないため、2 個の項目を追加しませんでした。\n"
                       u"このコンピュータ上のファイルではないため、1 個の項目を追加しませんでした。"_s);
}

// A drop takes every type the engine plays, as files and in dropped folders
// alike; the folder import and the dialog keep their own pattern list.
TEST_F(MediaImporterTest, ADropTakesTheEnginesTypesTheFolderImportKeepsItsList)
{
    const char* newer[] = {"a.mp4", "b.m4v", "c.mkv", "d.webm", "e.ogv", "f.flac", "g.ogg", "h.oga", "i.opus",
                           "j.m4a", "k.aac", "l.WAV"};
    const QByteArray dir = folder();
    ASSERT_EQ(::mkdir(dir + "/dropped", 0755), 0);
    ASSERT_EQ(::mkdir(dir + "/picked", 0755), 0);
    QStringList files;
    for (const char* name : newer) {
        // Each name is made three times: loose, in the folder to drop and in the folder to pick.
        // The twelve loose files and the twelve from the dropped folder make 24 entries, and the
        // picked folder adds only old.mpg, the 25th.
        makeFiles(dir, {name});
        makeFiles(dir + "/dropped", {name});
        makeFiles(dir + "/picked", {name});
        files << m_dir.path() + u'/' + QString::fromLatin1(name);
    }
    makeFiles(dir + "/picked", {"old.mpg"});
    EXPECT_EQ(dropFailure(m_importer, files), QString());
    EXPECT_EQ(entries(), files);

    EXPECT_EQ(dropFailure(m_importer, {m_dir.path() + u"/dropped"_s}), QString());
    EXPECT_EQ(entries().size(), 2 * files.size());
    EXPECT_EQ(entries().constLast(), m_dir.path() + u"/dropped/l.WAV"_s);

    // The folder picker's import after a drop: the old list, and only it.
    pickFolder(dir + "/picked");
    m_importer.AddMediaFolder();
    EXPECT_EQ(entries().size(), 2 * files.size() + 1);
    EXPECT_EQ(entries().constLast(), m_dir.path() + u"/picked/old.mpg"_s);
}

// Web links and files of other hosts are not called media that is not media.
TEST_F(MediaImporterTest, DroppedItemsThatAreNoLocalFilesAreSaidToBeSo)
{
    makeFiles(folder(), {"a.mpg"});
    const QString d = m_dir.path();
    // With no paths at all, the number alone is enough to bring the message.
    EXPECT_EQ(dropFailure(m_importer, {}, 2),
              u"このコンピュータ上のファイルではないため、2 個の項目を追加しませんでした。"_s);
    EXPECT_EQ(dropFailure(m_importer, {d + u"/a.mpg"_s}, 1),
              u"このコンピュータ上のファイルではないため、1 個の項目を追加しませんでした。"_s);
    EXPECT_EQ(entries(), QStringList{d + u"/a.mpg"_s});
}

TEST_F(MediaImporterTest, DroppedMediaOnlyAddsQuietly)
{
    makeFiles(folder(), {"a.mpg", "b.wma"});
    const QString d = m_dir.path();
    // Dropped b before a, and expected in that order: loose files are not sorted.
    EXPECT_EQ(dropFailure(m_importer, {d + u"/b.wma"_s, d + u"/a.mpg"_s}), QString());
    EXPECT_EQ(entries(), (QStringList{d + u"/b.wma"_s, d + u"/a.mpg"_s}));
}

TEST_F(MediaImporterTest, ADropBeyondCapacityAddsWhatFitsAndSaysBothInOneMessage)
{
    for (qint32 n = 1; n <= kPlaylistCapacity - 2; ++n)
        m_store->strFiles[size_t(n)] = u"/near/%1.mpg"_s.arg(n);
    m_store->lngFileCount = kPlaylistCapacity - 2;
    const QByteArray dir = folder();
    ASSERT_EQ(::mkdir(dir + "/sub", 0755), 0);
    // Mode 0 makes the folder unreadable for an ordinary user, which adds a line of its own to the
    // message.
    ASSERT_EQ(::mkdir(dir + "/locked", 0), 0);
    makeFiles(dir, {"1.mpg", "sub/2.mpg", "sub/3.mpg", "4.mpg", "readme"});
    const QString d = m_dir.path();

    // 1.mpg takes slot 9999 and sub/2.mpg slot 10000. That leaves sub/3.mpg and 4.mpg, the two
    // counted as not fitting, while readme is counted as not being media.
    const QString message = dropFailure(
        m_importer, {d + u"/1.mpg"_s, d + u"/locked"_s, d + u"/sub"_s, d + u"/4.mpg"_s, d + u"/readme"_s});

    EXPECT_EQ(m_store->strFiles[kPlaylistCapacity - 1], d + u"/1.mpg"_s);
    EXPECT_EQ(m_store->strFiles[kPlaylistCapacity], d + u"/sub/2.mpg"_s);
    const QStringList lines = message.split(u'\n');
    ASSERT_EQ(lines.size(), ::geteuid() == 0 ? 2 : 3) << message.toStdString();  // root lists any folder
    // Counted from the end, because the line about the locked folder comes first and is missing
    // when the test runs as root.
    EXPECT_EQ(lines.at(lines.size() - 2), u"メディアファイルではないため、1 個の項目を追加しませんでした。"_s);
    EXPECT_TRUE(lines.last().contains(u"いっぱい（10000 件）"_s)) << message.toStdString();
    EXPECT_TRUE(lines.last().contains(u"2 個"_s)) << message.toStdString();
    ::chmod(dir + "/locked", 0755);
}

// Loads a path into libmpv, headless; true once the file is open for playing.
bool mpvOpens(const QString& path)
{
    mpv_handle* mpv = mpv_create();
    if (!mpv)
        return false;
    // Null outputs need neither a display nor a sound device.
    mpv_set_option_string(mpv, "vo", "null");
    mpv_set_option_string(mpv, "ao", "null");
    bool loaded = false;
    if (mpv_initialize(mpv) >= 0) {
        const QByteArray bytes = toNativePath(path);
        const char* command[] = {"loadfile", bytes.constData(), nullptr};
        // loadfile returns before the file has been opened, so the outcome has to be read from the
        // events that follow.
        mpv_command(mpv, command);
        QElapsedTimer timer;
        timer.start();
        // Each wait ends after a second at the latest, with an empty event if nothing came, so the
        // 30-second limit is checked even when libmpv stays silent.
        while (timer.elapsed() < 30000) {
            const mpv_event* event = mpv_wait_event(mpv, 1.0);
            if (event->event_id == MPV_EVENT_FILE_LOADED) {
                loaded = true;
                break;
            }
            // An end without a file-loaded event before it means that the file could not be
            // opened.
            if (event->event_id == MPV_EVENT_END_FILE)
                break;
        }
    }
    mpv_terminate_destroy(mpv);
    return loaded;
}

TEST_F(MediaImporterTest, AFileNamedInALegacyEncodingIsImportedAndPlays)
{
    const QByteArray made = folder() + "/made.mpg";
    ASSERT_TRUE(test::makeVideo(fromNativePath(made), 1.0, 64, 48));
    const QByteArray sjis = folder() + "/\x93\xae\x89\xe6.mpg";  // "動画.mpg" in Shift_JIS
    // The video is made under an ASCII name and then renamed by its raw bytes, so the folder holds
    // this one file and its name is exactly the Shift_JIS sequence.
    ASSERT_EQ(std::rename(made.constData(), sjis.constData()), 0);
    pickFolder(folder());

    m_importer.AddMediaFolder();

    ASSERT_EQ(m_store->lngFileCount, 1);
    EXPECT_EQ(toNativePath(m_store->strFiles[1]), sjis);
    EXPECT_TRUE(mpvOpens(m_store->strFiles[1]));
}

} // namespace
} // namespace kinoru
