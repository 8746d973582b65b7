// The file list on real folders: which names it lists, in which order, how it
// reports its folder, and how it fails.
#include "fixtures/NativeFiles.h"
#include "fixtures/QtGTestPrinters.h"
#include "fixtures/Unprivileged.h"
#include "import/MediaPatterns.h"
#include "platform/FileListBox.h"
#include "platform/NativePath.h"
#include "common/KinoruError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;

using test::touchNative;

QStringList names(const FileListBox& list)
{
    QStringList out;
    for (qint32 i = 0; i < list.listCount(); ++i)
        out << list.name(i);
    return out;
}

class FileListBoxTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // Removes the tree by its native bytes, since one test makes file names that are not valid
    // UTF-8. GoogleTest runs this before the fixture's members are destroyed, and also after a
    // failed assertion in the test body.
    void TearDown() override { test::removeNativeTree(toNativePath(m_dir.path())); }
    // Builds the path as bytes, so a name in any encoding reaches the system calls unchanged.
    QByteArray at(const char* name) const { return toNativePath(m_dir.path()) + '/' + name; }
    QString folder() const { return m_dir.path(); }

    QTemporaryDir m_dir;
};

TEST_F(FileListBoxTest, ListsOnlyMatchingRegularFilesAndLinksToThem)
{
    // "d.m1v" and "e.mpa" must stay out although both endings occur in the pattern list: there
    // they form one comma pattern, which only "x.m1v,y.mpa" matches. ".hidden.mpg" fits *.mpg and
    // still must not be listed.
    for (const char* name : {"a.mpg", "B.MPG", "c.txt", "d.m1v", "e.mpa", "x.m1v,y.mpa", "f.ram", ".hidden.mpg"})
        ASSERT_TRUE(touchNative(at(name)));
    ASSERT_EQ(::mkdir(at("sub.avi").constData(), 0755), 0);         // a folder whose name matches
    ASSERT_TRUE(touchNative(at("sub.avi") + "/inner.mpg"));                // not listed: inside a subfolder
    ASSERT_EQ(::symlink("a.mpg", at("link.mov").constData()), 0);    // a link to a file
    ASSERT_EQ(::symlink("sub.avi", at("dirlink.mov").constData()), 0);  // a link to a folder
    // The target does not exist, so there is no regular file behind the link, and a matching name
    // alone is not enough.
    ASSERT_EQ(::symlink("nowhere", at("dangling.mov").constData()), 0);
    ASSERT_EQ(::mkfifo(at("pipe.mp3").constData(), 0644), 0);        // never opened, never listed

    FileListBox list;
    list.setPattern(kMediaPatternList);
    list.setPath(folder());

    EXPECT_EQ(names(list), (QStringList{u"a.mpg"_s, u"B.MPG"_s, u"link.mov"_s, u"x.m1v,y.mpa"_s}));
    // Four names are listed, so the valid indexes are 0 to 3. One step outside at either end gives
    // an empty string.
    EXPECT_EQ(list.name(-1), QString());
    EXPECT_EQ(list.name(4), QString());
}

TEST_F(FileListBoxTest, NaturalOrderWithNumbersByValue)
{
    for (const char* name : {"track10.mp3", "track2.mp3", "Track1.mp3", "track02b.mp3", "b.mp3", "A.mp3",
                             "第10話.mp3", "第2話.mp3"})
        ASSERT_TRUE(touchNative(at(name)));
    FileListBox list;
    list.setPattern(kMediaPatternList);
    list.setPath(folder());
    const QStringList got = names(list);
    // The count comes first because the comparisons below rest on it: indexOf gives -1 for a name
    // that is absent, and that would pass as standing before the others.
    ASSERT_EQ(got.size(), 8);
    const auto before = [&](const char* a, const char* b) {
        return got.indexOf(QString::fromUtf8(a)) < got.indexOf(QString::fromUtf8(b));
    };
    EXPECT_TRUE(before("A.mp3", "b.mp3")) << got.join(u' ').toStdString();
    EXPECT_TRUE(before("Track1.mp3", "track2.mp3")) << got.join(u' ').toStdString();
    EXPECT_TRUE(before("track2.mp3", "track02b.mp3")) << got.join(u' ').toStdString();
    // Runs of digits compare by value: 02 counts as 2, which is less than 10. Compared character
    // by character, "track10" would come before "track2", and 第10話 before 第2話 in the same way.
    EXPECT_TRUE(before("track02b.mp3", "track10.mp3")) << got.join(u' ').toStdString();
    EXPECT_TRUE(before("第2話.mp3", "第10話.mp3")) << got.join(u' ').toStdString();
}

TEST_F(FileListBoxTest, NamesThatAreNotUtf8ReachTheFileSystemAgainByteForByte)
{
    // These bytes are not valid UTF-8, so the QString made from them has to keep enough to give
    // the same bytes back.
    const QByteArray sjis = "\x93\xae\x89\xe6.mpg";  // "動画.mpg" in Shift_JIS
    ASSERT_TRUE(touchNative(at(sjis.constData())));
    ASSERT_TRUE(touchNative(at("日本語の名前.mp3")));
    FileListBox list;
    list.setPattern(kMediaPatternList);
    list.setPath(folder());
    ASSERT_EQ(list.listCount(), 2);
    QByteArrayList onDisk;
    for (const QString& name : names(list)) {
        // Goes the way a user of the list would: folder and listed name are joined as text and
        // turned back into native bytes. The stat call succeeds only if the result names the file
        // on disk.
        const QByteArray full = toNativePath(list.path() + u'/' + name);
        struct stat st {};
        EXPECT_EQ(::stat(full.constData(), &st), 0) << full.toStdString();
        onDisk << toNativePath(name);
    }
    // Looks the names up without regard to their order, which is not the subject here.
    EXPECT_TRUE(onDisk.contains(sjis));
    EXPECT_TRUE(onDisk.contains(QByteArray("日本語の名前.mp3")));
}

TEST_F(FileListBoxTest, FolderPathIsReadBackWithoutTrailingSeparator)
{
    FileListBox list;
    // Any number of trailing separators is dropped, except that the root keeps one: "//" reads
    // back as "/". Stripping it as well would leave an empty path, which setPath refuses.
    const struct {
        QString given;
        QString readBack;
    } cases[] = {
        {folder() + u"/"_s, folder()},
        {folder() + u"//"_s, folder()},
        {u"/"_s, u"/"_s},
        {u"//"_s, u"/"_s},
    };
    for (const auto& c : cases) {
        list.setPath(c.given);
        EXPECT_EQ(list.path(), c.readBack) << c.given.toStdString();
    }
}

TEST_F(FileListBoxTest, PatternChangeListsAnew)
{
    ASSERT_TRUE(touchNative(at("a.mpg")));
    ASSERT_TRUE(touchNative(at("b.txt")));
    FileListBox list;
    // The pattern before any is set lists every name with a dot, so the first listing holds both
    // files.
    EXPECT_EQ(list.pattern(), u"*.*");
    list.setPath(folder());
    EXPECT_EQ(names(list), (QStringList{u"a.mpg"_s, u"b.txt"_s}));
    // Setting the pattern lists the current folder again without another setPath. Letter case is
    // ignored, so *.TXT finds b.txt.
    list.setPattern(u"*.TXT"_s);
    EXPECT_EQ(names(list), QStringList{u"b.txt"_s});
}

TEST_F(FileListBoxTest, FailuresNameTheFolderAndTheReasonAndKeepTheLastListing)
{
    ASSERT_TRUE(touchNative(at("a.mpg")));
    ASSERT_TRUE(touchNative(at("plain.txt")));
    ASSERT_EQ(::mkdir(at("locked").constData(), 0000), 0);
    // QTemporaryDir creates its folder for the owner alone. The other user of the permission case
    // must be able to pass through it, or the attempt would stop short of "locked".
    ASSERT_EQ(::chmod(toNativePath(folder()).constData(), 0755), 0);

    FileListBox list;
    // A good listing to fall back on: a.mpg and plain.txt, with the folder "locked" left out. The
    // path and the count of 2 are checked against it after each failure.
    list.setPath(folder());
    const struct {
        QString folder;
        QString reason;
        bool unprivileged;
    } cases[] = {
        {folder() + u"/missing"_s, u"見つかりません"_s, false},
        {folder() + u"/plain.txt"_s, u"フォルダではありません"_s, false},
        {folder() + u"/locked"_s, u"権限がありません"_s, true},
    };
    for (const auto& c : cases) {
        // Starts empty for each case, so if setPath does not throw, both checks of the text fail.
        QString message;
        const auto attempt = [&] {
            try {
                list.setPath(c.folder);
            } catch (const KinoruError& e) {
                message = e.message();
            }
        };
        // Root may read a folder whatever its mode bits say, so the permission case runs as an
        // unprivileged user.
        if (!c.unprivileged)
            attempt();
        else if (!test::asUnprivileged(attempt))
            continue;  // no other user to be here: the permission case cannot be made
        EXPECT_TRUE(message.contains(c.folder)) << message.toStdString();
        EXPECT_TRUE(message.contains(c.reason)) << message.toStdString();
        EXPECT_EQ(list.path(), folder());
        EXPECT_EQ(list.listCount(), 2);
    }
    ::chmod(at("locked").constData(), 0755);
    // An empty path is an error too and is not taken as the current folder.
    EXPECT_THROW(list.setPath(QString()), KinoruError);
}

} // namespace
} // namespace kinoru
