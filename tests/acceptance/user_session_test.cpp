// A whole session as a user lives it, in the real window under a real X server:
// menus, shortcuts, toolbar buttons, the real dialogs, the list and the mouse on
// the splitter, with media the test makes. Each step checks what a user would
// see and leaves a screenshot in the test output folder.
#include "fixtures/FolderBrowserDriver.h"
#include "fixtures/ShownLines.h"
#include "fixtures/ModalDriver.h"
#include "fixtures/TestMedia.h"
#include "mainwindow/Composition.h"
#include "mainwindow/Form1.h"
#include "playback/MediaPlayerWidget.h"
#include "playback/MpvRenderView.h"
#include "playlist/PlaylistModel.h"
#include "playlist/PlaylistStore.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;

constexpr int kWait = 30000;  // generous: CI may have two loaded cores

using test::shownLines;

class UserSession : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_media = new QTemporaryDir;
        const QString folder = mediaFolder();
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const char* name : {"clip1.mpg", "clip2.mpg", "clip3.mpg"})
            ASSERT_TRUE(test::makeVideo(folder + u'/' + QString::fromLatin1(name), 1.0));
        // Not media by name: the folder import must pass it over.
        ASSERT_TRUE(test::writeWav(folder + u"/notes.wav"_s, 0.5));
        ASSERT_TRUE(test::runFfmpeg({"-f", "lavfi", "-i", "sine=frequency=660:duration=1", "-c:a", "libmp3lame",
                                     s_media->filePath(u"tone.mp3"_s)}));
    }
    static void TearDownTestSuite()
    {
        delete s_media;
        s_media = nullptr;
    }
    static QString mediaFolder() { return QDir(s_media->path()).canonicalPath() + u"/映像"_s; }

    void SetUp() override
    {
        form().resize(form().size());
        form().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
        form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form(), kWait));
    }

    Form1& form() { return app.form(); }
    PlaylistStore& store() { return app.store(); }
    MediaPlayerWidget& player() { return form().MediaPlayer1(); }

    void shoot(const QString& step)
    {
        QApplication::processEvents();
        form().grab().save(test::testOutputDir() + u"/session-"_s + step + u".png"_s);
    }
    // Keys as the window system delivers them: shortcuts first, then the focused control.
    // Without a window manager a closed dialog may leave no window active, so the
    // user's click back on the window is made first.
    void shortcut(Qt::Key key)
    {
        activate();
        QTest::keyClick(form().windowHandle(), key, Qt::ControlModifier);
    }
    void activate()
    {
        form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form(), kWait));
    }
    void press(Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        activate();
        QTest::keyClick(form().windowHandle(), key, mods);
    }
    QWidget* button(QToolBar* bar, const QString& caption)
    {
        for (QAction* action : bar->actions()) {
            if (action->text() == caption)
                return bar->widgetForAction(action);
        }
        return nullptr;
    }
    void click(QToolBar* bar, const QString& caption)
    {
        QWidget* w = button(bar, caption);
        ASSERT_NE(w, nullptr) << caption.toStdString();
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
    }
    void doubleClickLine(int row)
    {
        QListView* list = form().List1();
        const QRect r = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }
    bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, kWait); }
    std::vector<bool> checkMarks()
    {
        std::vector<bool> marks;
        for (int i = 1; i <= 4; ++i)
            marks.push_back(form().menuAction(u"size_type", i)->isChecked());
        return marks;
    }

    static QTemporaryDir* s_media;
    Composition app;
};

QTemporaryDir* UserSession::s_media = nullptr;

TEST_F(UserSession, FromTheFirstFileToQuitting)
{
    QListView* list = form().List1();

    // A folder through the folder browser (Ctrl+G): only its media, in natural order.
    test::chooseFolderWhenAsked(mediaFolder());
    shortcut(Qt::Key_G);
    const QStringList folderLines{u"1  clip1.mpg"_s, u"2  clip2.mpg"_s, u"3  clip3.mpg"_s};
    ASSERT_TRUE(waitFor([&] { return shownLines(*list) == folderLines; })) << shownLines(*list).join('|').toStdString();

    // One file through the file dialog, from the upper toolbar.
    test::whenModalShown([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        auto* edit = modal->findChild<QLineEdit*>(u"fileNameEdit"_s);
        if (dialog && edit) {
            dialog->setDirectory(s_media->path());
            QTest::keyClicks(edit, u"tone.mp3"_s);
            QTest::keyClick(edit, Qt::Key_Return);
        }
        if (modal->isVisible())
            modal->close();
    });
    click(form().Toolbar1(), u"ファイルを追加する"_s);
    ASSERT_TRUE(waitFor([&] { return shownLines(*list).size() == 4; }));
    EXPECT_EQ(shownLines(*list).last(), u"4  tone.mp3"_s);
    EXPECT_EQ(store().strFiles[2], mediaFolder() + u"/clip2.mpg"_s);
    shoot(u"01-added"_s);

    // The second entry by double-click: the caption changes and its picture shows.
    const QString startCaption = form().windowTitle();
    EXPECT_EQ(startCaption, u"Kinoru(仮称)　Ver1.00 PreviewRelese"_s);
    doubleClickLine(1);
    EXPECT_EQ(form().windowTitle(), u"Kinoru(仮称) Ver1.00 β1"_s);
    EXPECT_EQ(store().lngNowIndex, 2);
    ASSERT_TRUE(waitFor([&] { return player().engine().isVideoShown() && player().engine().position() > 0.1; }));
    shoot(u"02-playing-second"_s);

    // It plays to its end and the next starts by itself; the audio-only last one
    // shows no picture; after it the first starts again.
    ASSERT_TRUE(waitFor([&] { return store().lngNowIndex == 3; }));
    ASSERT_TRUE(waitFor([&] { return store().lngNowIndex == 4; }));
    ASSERT_TRUE(waitFor([&] { return !player().engine().isVideoShown() && player().engine().position() > 0.1; }));
    shoot(u"03-audio-only"_s);
    ASSERT_TRUE(waitFor([&] { return store().lngNowIndex == 1; }));
    ASSERT_TRUE(waitFor([&] { return player().engine().isVideoShown(); }));
    EXPECT_EQ(form().windowTitle(), u"Kinoru(仮称) Ver1.00 β1"_s);  // only a double-click rewrites it

    // Next and previous from the lower toolbar, with wrap-around.
    click(form().Toolbar2(), u"次のファイル"_s);
    EXPECT_EQ(store().lngNowIndex, 2);
    click(form().Toolbar2(), u"前のファイル"_s);
    EXPECT_EQ(store().lngNowIndex, 1);
    click(form().Toolbar2(), u"前のファイル"_s);
    EXPECT_EQ(store().lngNowIndex, 4);
    click(form().Toolbar2(), u"次のファイル"_s);
    EXPECT_EQ(store().lngNowIndex, 1);
    ASSERT_TRUE(waitFor([&] { return player().engine().isVideoShown(); }));

    // Display sizes from the menu carry the check mark; the drop-down leaves it.
    form().menuAction(u"size_type", 3)->trigger();
    EXPECT_EQ(player().displaySize(), 2);
    EXPECT_EQ(checkMarks(), (std::vector<bool>{false, false, true, false}));
    shoot(u"04-size-200"_s);
    form().menuAction(u"size_type", 1)->trigger();
    EXPECT_EQ(player().displaySize(), 1);
    EXPECT_EQ(checkMarks(), (std::vector<bool>{true, false, false, false}));
    shoot(u"05-size-50"_s);
    for (QAction* entry : form().sizeDropDown()->actions()) {
        if (entry->text() == u"100%"_s)
            entry->trigger();
    }
    EXPECT_EQ(player().displaySize(), 0);
    EXPECT_EQ(checkMarks(), (std::vector<bool>{true, false, false, false}));

    // Full screen from the drop-down, Escape back to 100 %, the mark untouched.
    for (QAction* entry : form().sizeDropDown()->actions()) {
        if (entry->text() == u"フルスクリーン"_s)
            entry->trigger();
    }
    EXPECT_EQ(player().displaySize(), 3);
    const QRect screen = form().screen()->geometry();
    // The picture covers the screen that holds the window.
    ASSERT_TRUE(waitFor([&] {
        QWidget* view = player().renderView();
        return view && view->isVisible() && QRect(view->mapToGlobal(QPoint(0, 0)), view->size()).contains(screen);
    }));
    shoot(u"06-full-screen"_s);
    press(Qt::Key_Escape);
    EXPECT_EQ(player().displaySize(), 0);
    EXPECT_TRUE(form().isVisible());
    EXPECT_EQ(checkMarks(), (std::vector<bool>{true, false, false, false}));
    ASSERT_TRUE(waitFor([&] { return !form().isFullScreen(); }));
    activate();
    shoot(u"07-back-from-full-screen"_s);

    // The splitter, dragged left then right, moves the list's edge with it. Left
    // first: at 100 % the window fits this small picture, so the player stands at
    // its controls bar's least width and a drag right would stop at once.
    QLabel* splitter = form().Label1();
    const int listWidth = list->width();
    const QPoint grip(splitter->width() / 2, splitter->height() / 2);
    QTest::mousePress(splitter, Qt::LeftButton, {}, grip);
    EXPECT_FALSE(player().isVisible());
    QTest::mouseMove(splitter, grip - QPoint(100, 0));
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, grip - QPoint(100, 0));
    EXPECT_NEAR(list->width(), listWidth - 100, 2);
    EXPECT_TRUE(player().isVisible());
    EXPECT_GT(player().x(), list->geometry().right());
    const QPoint grip2(splitter->width() / 2, splitter->height() / 2);
    QTest::mousePress(splitter, Qt::LeftButton, {}, grip2);
    QTest::mouseMove(splitter, grip2 + QPoint(60, 0));
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, grip2 + QPoint(60, 0));
    EXPECT_NEAR(list->width(), listWidth - 40, 2);
    shoot(u"08-splitter-right"_s);

    // The properties of the current file (entry 1) from the lower toolbar.
    click(form().Toolbar2(), u"プロパティ"_s);
    QWidget* properties = nullptr;
    const bool ownWindow = waitFor([&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w != &form() && w->isVisible() && w->inherits("kinoru::PropertiesWindow"))
                properties = w;
        }
        return properties != nullptr;
    });
    ASSERT_TRUE(ownWindow) << "no properties window (no file manager on this bus)";
    QApplication::processEvents();
    properties->grab().save(test::testOutputDir() + u"/session-09-properties.png"_s);
    properties->close();

    // The About box from its shortcut.
    QString aboutTitle;
    test::whenModalShown([&](QWidget* modal) {
        aboutTitle = modal->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        if (modal->isVisible())
            modal->close();
    });
    shortcut(Qt::Key_A);
    EXPECT_EQ(aboutTitle, u"KinoruなAbout"_s);

    // Remove the selected entry, then clear all.
    const QRect first = list->visualRect(list->model()->index(0, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
    click(form().Toolbar1(), u"削除する"_s);
    const QStringList afterRemove{u"1  clip2.mpg"_s, u"2  clip3.mpg"_s, u"3  tone.mp3"_s};
    ASSERT_TRUE(waitFor([&] { return shownLines(*list) == afterRemove; }));
    shoot(u"10-removed"_s);
    shortcut(Qt::Key_S);
    ASSERT_TRUE(waitFor([&] { return shownLines(*list).isEmpty(); }));
    EXPECT_EQ(store().lngFileCount, 0);

    // Full screen from the menu, Escape back, Escape again quits.
    form().menuAction(u"size_type", 4)->trigger();
    EXPECT_EQ(player().displaySize(), 3);
    press(Qt::Key_Escape);
    EXPECT_EQ(player().displaySize(), 0);
    EXPECT_TRUE(form().isVisible());
    press(Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_TRUE(waitFor([&] { return !form().isVisible(); }));
}

} // namespace
} // namespace kinoru
