// The shell's folder browsing: ID lists for paths, the path query into a
// PATH_MAX-byte buffer, and the real folder browser driven through the folder picker.
#include "fixtures/FolderBrowserDriver.h"
#include "fixtures/ModalDriver.h"
#include "fixtures/QtGTestPrinters.h"
#include "fixtures/TestMedia.h"
#include "import/clsBrowsFolder.h"
#include "platform/NativePath.h"
#include "platform/Shell32Folders.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;

// Tests Shell32Folders directly, then through clsBrowsFolder and the real browser window. The
// direct tests turn paths into ID lists, read them back through this helper and free them. The
// window tests set a callback with whenModalShown before calling mShowDialog; the callback works
// the open dialog, and the picker's results are read after the call returns. The fixture's shell
// is shared by the pickers of a test and must hold no ID lists at its end.
QByteArray queryPath(Shell32Folders& shell, qint32 pidl, bool* wrote = nullptr)
{
    static char buffer[kMaxPathBytes];
    // The filler shows which bytes the query wrote: after a failed query the whole buffer must
    // still be x.
    std::memset(buffer, 'x', sizeof buffer);
    const bool ok = shell.SHGetPathFromIDList(pidl, buffer);
    if (wrote)
        *wrote = ok;
    // Copies the buffer at its full length, so the static storage can be reused by the next call.
    // Callers cut at the first NUL or compare the bytes behind it themselves.
    return QByteArray(buffer, sizeof buffer);
}

TEST(Shell32Folders, IDListsForFolderPathsOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray folder = toNativePath(dir.path());
    QFile file(dir.filePath(u"file.mpg"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));

    Shell32Folders shell;
    // A closing slash is dropped from the folder's path, but the root keeps its own. Missing
    // folders, plain files, relative paths and the empty string give 0.
    const struct {
        QByteArray given;
        QByteArray path;  // empty: no ID list
    } cases[] = {
        {folder, folder},
        {folder + "/", folder},
        {"/", "/"},
        {folder + "/missing", {}},
        {folder + "/file.mpg", {}},
        {"relative", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const qint32 pidl = shell.SHSimpleIDListFromPath(c.given.constData());
        if (c.path.isEmpty()) {
            EXPECT_EQ(pidl, 0) << c.given.toStdString();
            continue;
        }
        ASSERT_NE(pidl, 0) << c.given.toStdString();
        // Building a QByteArray from constData() stops at the first NUL. If the query had written
        // none, the filler would follow the path and the comparison would fail.
        EXPECT_EQ(QByteArray(queryPath(shell, pidl).constData()), c.path);
        shell.freeIDList(pidl);
    }
    EXPECT_EQ(shell.SHSimpleIDListFromPath(nullptr), 0);
    // The rejected paths must not leave an ID list behind either, so the count is back at 0.
    EXPECT_EQ(shell.liveIDLists(), 0);
}

TEST(Shell32Folders, PathQueryWritesAWholePathUpToThePlatformsLimit)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder of 80 Japanese characters (240 bytes) inside the temporary one:
    // over the 260 bytes of the Windows constant, far under PATH_MAX.
    QByteArray japanese = toNativePath(dir.path()) + '/' + toNativePath(QString(80, QChar(u'動')));
    ASSERT_EQ(::mkdir(japanese.constData(), 0755), 0);
    // Makes sure the path really passes the limit it is meant to pass, even with a short temporary
    // folder.
    ASSERT_GT(japanese.size(), 260);
    // Folders down to a path of PATH_MAX - 1 bytes, which fits with its NUL.
    QByteArray fits = toNativePath(dir.path());
    // Names stay at 200 bytes or fewer, under the usual 255-byte limit for one name, and the last
    // is cut to fit. With a limit of 4096 and 4000 bytes so far, 4095 - 4000 - 1 leaves 94, and
    // the slash plus 94 letters ends at 4095.
    while (fits.size() < kMaxPathBytes - 1) {
        fits += '/' + QByteArray(std::min<qsizetype>(200, kMaxPathBytes - 1 - fits.size() - 1), 'd');
        ASSERT_EQ(::mkdir(fits.constData(), 0755), 0) << fits.size();
    }
    ASSERT_EQ(fits.size(), kMaxPathBytes - 1);

    Shell32Folders shell;
    for (const QByteArray& path : {japanese, fits}) {
        bool wrote = false;
        const qint32 pidl = shell.SHSimpleIDListFromPath(path.constData());
        ASSERT_NE(pidl, 0) << path.size();
        // Takes one byte more than the path, so the comparison covers the closing NUL as well.
        EXPECT_EQ(queryPath(shell, pidl, &wrote).left(path.size() + 1), path + '\0');
        EXPECT_TRUE(wrote);
        EXPECT_FALSE(shell.lastPathTooLong());
        shell.freeIDList(pidl);
        EXPECT_EQ(queryPath(shell, pidl, &wrote), QByteArray(kMaxPathBytes, 'x'));  // a freed ID list has no path
        EXPECT_FALSE(wrote);
        // A freed ID list fails for another reason than length, so the too-long flag must stay
        // off.
        EXPECT_FALSE(shell.lastPathTooLong());
    }
}

// The folder tree the window tests browse, and the shell their pickers work on.
class FolderBrowserShown : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The temporary folder may be reached through a symbolic link. The canonical path gives
        // one fixed spelling for walking the tree and for comparing the result.
        m_folder = QDir(m_dir.path()).canonicalPath() + u"/動画フォルダ"_s;
        ASSERT_TRUE(QDir().mkpath(m_folder + u"/第1話"_s));
    }
    // Runs after the test body has destroyed its picker, so an ID list still alive here was leaked
    // by the browsing.
    void TearDown() override { EXPECT_EQ(m_shell.liveIDLists(), 0); }

    QTemporaryDir m_dir;
    QString m_folder;
    Shell32Folders m_shell;
};

TEST_F(FolderBrowserShown, AFolderChosenInTheTreeGivesItsPathAndName)
{
    QWidget owner;
    owner.show();
    clsBrowsFolder picker(m_shell);
    picker.pDialogTitle(u"フォルダを選択してください"_s);
    // winId() makes the widget a native window, and its number is how the picker is told its
    // owner.
    picker.pTarget(qint32(owner.winId()));

    QString title;
    QStringList desktop;
    bool ownedAndModal = false;
    // Has to be set before mShowDialog, which returns only once the dialog is closed. The locals
    // it captures by reference are still alive then.
    test::whenModalShown([&](QWidget* modal) {
        test::FolderBrowserDriver browser(modal);
        // The dialog must be closed on this path too, or mShowDialog would go on waiting and the
        // test would hang.
        if (!browser.valid()) {
            modal->close();
            return;
        }
        title = modal->findChild<QLabel*>(u"title"_s)->text();
        // With an owner the dialog is its child and blocks that window alone, in contrast to the
        // ownerless case below.
        ownedAndModal = modal->parentWidget() == &owner && modal->windowModality() == Qt::WindowModal;
        QTreeWidgetItem* top = browser.tree->topLevelItem(0);
        desktop << top->text(0);
        for (int i = 0; i < top->childCount(); ++i)
            desktop << top->child(i)->text(0);
        if (QTreeWidgetItem* item = browser.walkTo(m_folder))
            browser.click(item);
        // The picture is taken after the click and before OK, so it shows the chosen folder.
        modal->grab().save(test::testOutputDir() + u"/folder_browser.png"_s);
        browser.press(browser.ok());
        if (modal->isVisible())
            modal->close();
    });

    EXPECT_TRUE(picker.mShowDialog());
    EXPECT_EQ(title, u"フォルダを選択してください");
    EXPECT_TRUE(ownedAndModal);
    // Guards the slice below. More entries may follow the three fixed ones, so a larger count is
    // fine.
    ASSERT_GE(desktop.size(), 3);
    EXPECT_EQ(desktop.mid(0, 3), (QStringList{u"デスクトップ"_s, u"ホーム"_s, u"ファイルシステム"_s}));
    EXPECT_EQ(picker.pPathName(), m_folder);
    EXPECT_EQ(picker.pDisplayName(), u"動画フォルダ");
}

// Without an owner the browser was a window of its own on Wayland: placed
// anywhere by the compositor, and covered by the main window it froze. It now
// stands over the program's active window, as X11's window manager keeps it,
// and still has no owner.
TEST_F(FolderBrowserShown, WithoutAnOwnerItStandsOverTheActiveWindow)
{
    QWidget main;
    main.resize(400, 300);
    main.show();
    main.activateWindow();
    // Wayland's compositor gives the focus when it will: wait for it, not for the request.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &main; }, 20000));
    clsBrowsFolder picker(m_shell);  // no target: no owner window
    QWindow* stackedOver = nullptr;
    bool ownerless = false;
    test::whenModalShown([&](QWidget* modal) {
        // The transient parent belongs to the native window and sets the stacking. It can be
        // present while parentWidget() is null, which is what this test tells apart.
        stackedOver = modal->windowHandle() ? modal->windowHandle()->transientParent() : nullptr;
        ownerless = modal->parentWidget() == nullptr && modal->windowModality() == Qt::ApplicationModal;
        test::dismiss(modal);
    });
    EXPECT_FALSE(picker.mShowDialog());
    EXPECT_EQ(stackedOver, main.windowHandle());
    EXPECT_TRUE(ownerless);
}

TEST_F(FolderBrowserShown, TheDesktopIsAVirtualItemAndCancelEmptiesTheResults)
{
    clsBrowsFolder picker(m_shell);
    test::whenModalShown([&](QWidget* modal) {
        test::FolderBrowserDriver browser(modal);
        if (browser.valid()) {
            browser.click(browser.tree->topLevelItem(0));
            browser.press(browser.ok());
        }
        if (modal->isVisible())
            modal->close();
    });
    // OK on the desktop counts as a choice although it has no path: the call returns true, with a
    // name and an empty path.
    EXPECT_TRUE(picker.mShowDialog());
    EXPECT_EQ(picker.pPathName(), QString());
    EXPECT_EQ(picker.pDisplayName(), u"デスクトップ");

    // The same picker is shown again, so the desktop's name from the first round is there to be
    // cleared by Cancel.
    test::whenModalShown([&](QWidget* modal) {
        test::FolderBrowserDriver browser(modal);
        if (browser.valid())
            browser.press(browser.cancel());
        if (modal->isVisible())
            modal->close();
    });
    EXPECT_FALSE(picker.mShowDialog());
    EXPECT_EQ(picker.pPathName(), QString());
    EXPECT_EQ(picker.pDisplayName(), QString());
}

TEST_F(FolderBrowserShown, RootFromAPathAndOnlyFileSystemFolders)
{
    clsBrowsFolder picker(m_shell);
    picker.pUseDir(true);
    // The folder becomes the root of the tree because pUseDir is on. Further down pUseDir(false)
    // brings the desktop back while this path stays set.
    picker.pUseInitDir(m_folder);
    picker.pFlags(BIF_RETURNONLYFSDIRS);
    QString rootLabel;
    int topLevelItems = 0;
    test::whenModalShown([&](QWidget* modal) {
        test::FolderBrowserDriver browser(modal);
        if (browser.valid()) {
            topLevelItems = browser.tree->topLevelItemCount();
            QTreeWidgetItem* root = browser.tree->topLevelItem(0);
            rootLabel = root->text(0);
            if (QTreeWidgetItem* episode = browser.child(root, u"第1話"_s))
                browser.click(episode);
            browser.press(browser.ok());
        }
        if (modal->isVisible())
            modal->close();
    });
    EXPECT_TRUE(picker.mShowDialog());
    // The given folder is the tree's single top item, labelled with its last name and not its
    // whole path.
    EXPECT_EQ(topLevelItems, 1);
    EXPECT_EQ(rootLabel, u"動画フォルダ");
    EXPECT_EQ(picker.pPathName(), m_folder + u"/第1話"_s);

    // With the flag, the desktop cannot be taken: OK stays off on it.
    picker.pUseDir(false);
    // Both flags start at the opposite of what is expected, so a callback that did nothing fails
    // the checks.
    bool okOnDesktop = true;
    bool okOnHome = false;
    test::whenModalShown([&](QWidget* modal) {
        test::FolderBrowserDriver browser(modal);
        if (browser.valid()) {
            QTreeWidgetItem* top = browser.tree->topLevelItem(0);
            browser.click(top);
            okOnDesktop = browser.ok()->isEnabled();
            browser.click(browser.child(top, u"ホーム"_s));
            okOnHome = browser.ok()->isEnabled();
            browser.press(browser.cancel());
        }
        if (modal->isVisible())
            modal->close();
    });
    EXPECT_FALSE(picker.mShowDialog());
    EXPECT_FALSE(okOnDesktop);
    EXPECT_TRUE(okOnHome);
}

} // namespace
} // namespace kinoru
