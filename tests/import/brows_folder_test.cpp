// The folder picker against a recording shell: the record it hands over, the
// three ways of choosing the root, the results, and the ID lists given back.
#include "fixtures/QtGTestPrinters.h"
#include "fixtures/RecordingShellFolders.h"
#include "import/clsBrowsFolder.h"
#include "platform/NativePath.h"

#include <gtest/gtest.h>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;
using test::RecordingShellFolders;

TEST(clsBrowsFolder, StartsEmptyAndStoresEverySettingUnchanged)
{
    RecordingShellFolders shell;
    clsBrowsFolder picker(shell);
    EXPECT_EQ(picker.pTarget(), 0);
    EXPECT_EQ(picker.pFlags(), 0);
    EXPECT_EQ(picker.pDialogTitle(), QString());
    EXPECT_EQ(picker.pUseInitDir(), QString());
    EXPECT_EQ(picker.pInitDir(), 0);
    EXPECT_FALSE(picker.pUseDir());
    EXPECT_EQ(picker.pPathName(), QString());
    EXPECT_EQ(picker.pDisplayName(), QString());

    picker.pTarget(-7);
    picker.pFlags(0x7fffffff);
    picker.pDialogTitle(u" 選んで\n "_s);
    picker.pUseInitDir(u"relative/../x/"_s);
    picker.pInitDir(-1);
    picker.pUseDir(true);
    EXPECT_EQ(picker.pTarget(), -7);
    EXPECT_EQ(picker.pFlags(), 0x7fffffff);
    EXPECT_EQ(picker.pDialogTitle(), u" 選んで\n ");
    EXPECT_EQ(picker.pUseInitDir(), u"relative/../x/");
    EXPECT_EQ(picker.pInitDir(), -1);
    EXPECT_TRUE(picker.pUseDir());
    EXPECT_EQ(shell.browseCalls, 0);
}

TEST(clsBrowsFolder, HandsTheShellAFreshRecord)
{
    RecordingShellFolders shell;
    clsBrowsFolder picker(shell);
    picker.pTarget(4711);
    picker.pFlags(0x41);
    picker.pDialogTitle(u"フォルダを選択してください"_s);
    picker.mShowDialog();

    ASSERT_EQ(shell.browseCalls, 1);
    EXPECT_EQ(shell.record.hwndOwner, 4711);
    EXPECT_EQ(shell.record.pidlRoot, 0);
    EXPECT_NE(shell.record.pszDisplayName, 0);
    EXPECT_NE(shell.record.lpszTitle, 0);
    EXPECT_EQ(shell.record.ulFlags, 0x41);
    EXPECT_EQ(shell.record.lpfn, 0);
    EXPECT_EQ(shell.record.lParam, 0);
    EXPECT_EQ(shell.record.iImage, 0);
    EXPECT_EQ(shell.titleBytes, QByteArray("フォルダを選択してください"));  // in the system code page
    EXPECT_EQ(shell.nameBlockBefore, QByteArray(kMaxPath, '\0'));
    // The text blocks live only for the call.
    EXPECT_EQ(shell.text(shell.record.lpszTitle), nullptr);
    EXPECT_EQ(shell.text(shell.record.pszDisplayName), nullptr);
}

TEST(clsBrowsFolder, ChoosesTheRoot)
{
    const struct {
        const char* what;
        bool useDir;
        QString useInitDir;
        qint32 initDir;
        qint32 simpleIDList;   // what the shell makes of the path
        qint32 root;           // the record's root
        QByteArrayList asked;  // the paths the shell was asked for
        QList<qint32> freed;
    } cases[] = {
        {"the root ID list as it is", false, u"/ignored"_s, 55, 99, 55, {}, {}},
        {"the desktop by default", false, QString(), 0, 99, 0, {}, {}},
        {"the ID list of the path", true, u"/home/u/動画"_s, 55, 99, 99, {"/home/u/動画"}, {99}},
        {"the desktop when the path gives none", true, u"/nowhere"_s, 55, 0, 0, {"/nowhere"}, {}},
        {"the desktop for an empty path", true, QString(), 55, 99, 0, {}, {}},
    };
    for (const auto& c : cases) {
        RecordingShellFolders shell;
        shell.simpleIDList = c.simpleIDList;
        clsBrowsFolder picker(shell);
        picker.pUseDir(c.useDir);
        picker.pUseInitDir(c.useInitDir);
        picker.pInitDir(c.initDir);
        EXPECT_FALSE(picker.mShowDialog()) << c.what;
        EXPECT_EQ(shell.record.pidlRoot, c.root) << c.what;
        EXPECT_EQ(shell.simplePaths, c.asked) << c.what;
        EXPECT_EQ(shell.freed, c.freed) << c.what;  // the caller's own root ID list is never freed
    }
}

TEST(clsBrowsFolder, ResultsOfAFolderAVirtualItemAndACancel)
{
    RecordingShellFolders shell;
    clsBrowsFolder picker(shell);

    shell.browseResult = 42;
    shell.writtenName = "第1話";
    shell.path = QByteArray("/home/u/動画/第1話");
    EXPECT_TRUE(picker.mShowDialog());
    EXPECT_EQ(picker.pPathName(), u"/home/u/動画/第1話");
    EXPECT_EQ(picker.pDisplayName(), u"第1話");
    EXPECT_EQ(shell.pathQueries, QList<qint32>{42});
    EXPECT_EQ(shell.freed, QList<qint32>{42});

    // A virtual item: a name but no path.
    shell.browseResult = 43;
    shell.writtenName = "デスクトップ";
    shell.path.reset();
    EXPECT_TRUE(picker.mShowDialog());
    EXPECT_EQ(picker.pPathName(), QString());
    EXPECT_EQ(picker.pDisplayName(), u"デスクトップ");
    EXPECT_EQ(shell.freed, (QList<qint32>{42, 43}));

    // A cancel after those: both results empty again, no path query, nothing to free.
    shell.browseResult = 0;
    EXPECT_FALSE(picker.mShowDialog());
    EXPECT_EQ(picker.pPathName(), QString());
    EXPECT_EQ(picker.pDisplayName(), QString());
    EXPECT_EQ(shell.pathQueries, (QList<qint32>{42, 43}));
    EXPECT_EQ(shell.freed, (QList<qint32>{42, 43}));
}

TEST(clsBrowsFolder, APathThatIsNotUtf8ComesBackByteForByte)
{
    RecordingShellFolders shell;
    shell.browseResult = 1;
    shell.writtenName = "\x93\xae\x89\xe6";
    shell.path = QByteArray("/tmp/\x93\xae\x89\xe6");  // a folder named in Shift_JIS
    clsBrowsFolder picker(shell);
    EXPECT_TRUE(picker.mShowDialog());
    EXPECT_EQ(toNativePath(picker.pPathName()), *shell.path);
    EXPECT_EQ(toNativePath(picker.pDisplayName()), shell.writtenName);

    // And a root path of such bytes reaches the shell unchanged.
    picker.pUseDir(true);
    picker.pUseInitDir(picker.pPathName());
    picker.mShowDialog();
    EXPECT_EQ(shell.simplePaths, QByteArrayList{*shell.path});
}

} // namespace
} // namespace kinoru
