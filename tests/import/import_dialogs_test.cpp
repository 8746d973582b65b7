// Both ways of adding media end to end, as the window wires them: the real
// dialogs driven as a user would, the real file list and the real list model
// shown in a list view.
#include "fixtures/FolderBrowserDriver.h"
#include "fixtures/ShownLines.h"
#include "fixtures/ModalDriver.h"
#include "fixtures/QtGTestPrinters.h"
#include "fixtures/TestMedia.h"
#include "import/MediaImporter.h"
#include "import/MediaPatterns.h"
#include "platform/CommonDialog.h"
#include "platform/FileListBox.h"
#include "platform/Shell32Folders.h"
#include "playlist/Playlist.h"
#include "playlist/PlaylistModel.h"
#include "playlist/PlaylistStore.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>
#include <pwd.h>
#include <unistd.h>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;

using test::shownLines;

TEST(ImportThroughTheDialogs, AFolderAndThenOneFileAreShownInTheList)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = QDir(dir.path()).canonicalPath() + u"/旅行"_s;
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* name : {"day10.mpg", "day2.MOV", "day1.mp3", "notes.txt"}) {
        QFile f(folder + u'/' + QString::fromUtf8(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QFile single(dir.filePath(u"single.avi"_s));
    ASSERT_TRUE(single.open(QIODevice::WriteOnly));

    // The window's parts: the list, CommonDialog1 owned by the window, File1, the shell.
    QWidget window;
    auto store = std::make_unique<PlaylistStore>();
    PlaylistModel model;
    auto* list1 = new QListView(&window);
    list1->setModel(&model);
    (new QVBoxLayout(&window))->addWidget(list1);
    window.resize(400, 300);
    window.show();
    Playlist playlist(*store, model);
    CommonDialog commonDialog1(&window);
    FileListBox file1(kMediaPatternList);
    Shell32Folders shell;
    MediaImporter importer(playlist, commonDialog1, file1, shell);

    test::chooseFolderWhenAsked(folder);
    importer.AddMediaFolder();

    test::whenModalShown([&](QWidget* modal) {
        auto* fileDialog = qobject_cast<QFileDialog*>(modal);
        auto* edit = modal->findChild<QLineEdit*>(u"fileNameEdit"_s);
        if (fileDialog && edit) {
            fileDialog->setDirectory(dir.path());
            QTest::keyClicks(edit, u"single.avi"_s);
            QTest::keyClick(edit, Qt::Key_Return);
        }
        if (modal->isVisible())
            modal->close();
    });
    importer.AddMediaFile();

    const QStringList expected{u"1  day1.mp3"_s, u"2  day2.MOV"_s, u"3  day10.mpg"_s, u"4  single.avi"_s};
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownLines(*list1) == expected; }, 20000))
        << shownLines(*list1).join(u'|').toStdString();
    EXPECT_EQ(store->strFiles[1], folder + u"/day1.mp3"_s);
    EXPECT_EQ(store->strFiles[4], dir.filePath(u"single.avi"_s));
    EXPECT_EQ(shell.liveIDLists(), 0);
    window.grab().save(test::testOutputDir() + u"/import_through_dialogs.png"_s);
}

// The tests run in a home of their own: what the real open-file dialog keeps
// when it goes (Qt's QtProject.conf) lands there, never in the user's home.
TEST(ImportThroughTheDialogs, TheDialogKeepsItsStateInTheTestsOwnHomeOnly)
{
    const QString userHome = QDir(QFile::decodeName(::getpwuid(::getuid())->pw_dir)).canonicalPath();
    const QString home = QDir(QDir::homePath()).canonicalPath();
    ASSERT_NE(home, userHome);
    ASSERT_FALSE(home.startsWith(userHome + u'/')) << home.toStdString();
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        EXPECT_TRUE(QDir(qEnvironmentVariable(variable)).canonicalPath().startsWith(home + u'/')) << variable;
    const QString kept = qEnvironmentVariable("XDG_CONFIG_HOME") + u"/QtProject.conf"_s;

    QWidget window;
    CommonDialog commonDialog1(&window);
    test::whenModalShown([](QWidget* modal) { modal->close(); });
    commonDialog1.showOpen();

    EXPECT_TRUE(QFile::exists(kept)) << kept.toStdString();
}

} // namespace
} // namespace kinoru
