// The real main window under an X server: what it is made of, how its menus,
// buttons and keys reach their operations, how it lays itself out and quits.
#include "common/KinoruError.h"
#include "fixtures/ModalDriver.h"
#include "fixtures/QtGTestPrinters.h"
#include "fixtures/ScreenGrab.h"
#include "fixtures/TestMedia.h"
#include "fixtures/XWindowIcon.h"
#include "import/MediaImport.h"
#include "mainwindow/Composition.h"
#include "mainwindow/Pictures.h"
#include "mainwindow/WindowTexts.h"
#include "playback/MediaPlayerWidget.h"
#include "playback/PlayerControlsBar.h"
#include "platform/NativePath.h"
#include "platform/SystemColors.h"
#include "playlist/PlaylistModel.h"
#include "shell/DesktopShellServices.h"
#include "shell/ShellServices.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QWindow>
#include <gtest/gtest.h>

namespace kinoru {
namespace {

// Waits are QTest::qWaitFor checked by GoogleTest: Qt's QTRY macros report
// through Qt Test's own log, which a GoogleTest program does not count.
constexpr int kTimeoutMs = 20000;

struct RecordingImport : MediaImport {
    QStringList* log;
    explicit RecordingImport(QStringList* l) : log(l) {}
    void AddMediaFile() override { *log << QStringLiteral("AddMediaFile"); }
    void AddMediaFolder() override { *log << QStringLiteral("AddMediaFolder"); }
    void AddDroppedItems(const QStringList& paths, qint32 notLocal) override
    {
        *log << QStringLiteral("AddDroppedItems(%1|%2)").arg(paths.join(u'|')).arg(notLocal);
    }
};

struct RecordingShell : ShellServices {
    QStringList* log;
    bool fail = false;
    explicit RecordingShell(QStringList* l) : log(l) {}
    void ShowFileProperties(OnFailure rule) override
    {
        *log << (rule == OnFailure::SkipStatement ? QStringLiteral("ShowFileProperties(skip)")
                                                  : QStringLiteral("ShowFileProperties(propagate)"));
    }
    void OpenVolumeControl() override
    {
        *log << QStringLiteral("OpenVolumeControl");
        if (fail)
            throw KinoruError(QStringLiteral("ミキサーが見つかりません。"));
    }
    void ShowAbout() override { *log << QStringLiteral("ShowAbout"); }
};

// The program as main() makes it, with recording import and shell services, shown.
class Window : public testing::Test {
protected:
    void SetUp() override
    {
        form().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form(), kTimeoutMs));
        form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form(), kTimeoutMs));
    }

    Form1& form() { return program.form(); }
    // Adds the paths in that order and waits until the list shows their lines.
    void addToList(const QStringList& paths)
    {
        const int rows = form().List1()->model()->rowCount() + int(paths.size());
        for (const QString& path : paths)
            program.playlist().ListAdd(path);
        ASSERT_TRUE(QTest::qWaitFor([&] { return form().List1()->model()->rowCount() == rows; }, kTimeoutMs));
    }
    // a.wav, b.wav and c.wav, made in the folder and added in that order.
    void addThreeSounds(const QTemporaryDir& folder)
    {
        ASSERT_TRUE(folder.isValid());
        QStringList paths;
        for (const char* name : {"a.wav", "b.wav", "c.wav"}) {
            paths << folder.filePath(QString::fromLatin1(name));
            ASSERT_TRUE(test::writeWav(paths.last(), 0.5));
        }
        addToList(paths);
    }
    float px(int pixels) { return program.form().twips().fromPixels(pixels); }

    QStringList log;
    RecordingImport import{&log};
    RecordingShell shell{&log};
    Composition program{import, shell};
};

// Lines "depth|text|shortcut|checkable|checked" for the menu bar, depth first.
void describeMenu(const QList<QAction*>& actions, int depth, QStringList& rows)
{
    for (QAction* action : actions) {
        const QString text = action->isSeparator() ? QStringLiteral("-") : action->text();
        rows << QStringLiteral("%1|%2|%3|%4").arg(depth).arg(text, action->shortcut().toString(),
                                                       action->isCheckable() ? (action->isChecked() ? u"☑" : u"☐")
                                                                             : u"");
        if (action->menu())
            describeMenu(action->menu()->actions(), depth + 1, rows);
    }
}

TEST_F(Window, MenuTreeAsDesigned)
{
    QStringList rows;
    describeMenu(form().menuBar()->actions(), 0, rows);
    const QStringList expected{
        u"0|ファイル(&F)||"_qs,        u"1|ファイルを追加|Ctrl+F|"_qs, u"1|フォルダごと追加|Ctrl+G|"_qs,
        u"1|ファイルを削除|Ctrl+R|"_qs, u"1|すべて削除|Ctrl+S|"_qs,     u"1|-||"_qs,
        u"1|Kinoruを終了|Ctrl+Q|"_qs,   u"0|表示(&V)||"_qs,            u"1|サイズ||"_qs,
        u"2|50%||☐"_qs,                u"2|100%||☑"_qs,               u"2|200%||☐"_qs,
        u"2|フルスクリーン||☐"_qs,      u"1|プロパティ|Ctrl+U|"_qs,     u"1|ボリュームコントロール|Ctrl+V|"_qs,
        u"0|コントロール(&P)||"_qs,     u"1|再生|Ctrl+P|"_qs,           u"1|停止|Ctrl+T|"_qs,
        u"1|閉じる|Ctrl+C|"_qs,        u"1|次のファイル|Ctrl+N|"_qs,   u"1|前のファイル|Ctrl+B|"_qs,
        u"0|お気に入り(&A)||"_qs,       u"0|ヘルプ(&H)||"_qs,           u"1|バージョン情報|Ctrl+A|"_qs,
    };
    EXPECT_EQ(rows, expected);
}

TEST_F(Window, ToolbarsAsBuiltByLoad)
{
    auto describe = [](QToolBar* toolbar) {
        QStringList rows;
        for (QAction* action : toolbar->actions())
            rows << QStringLiteral("%1|%2|%3|%4")
                        .arg(action->text(), action->property("imageKey").toString())
                        .arg(action->property("buttonStyle").toInt())
                        .arg(action->property("buttonKey").toString());
        return rows;
    };
    EXPECT_EQ(describe(form().Toolbar1()),
              QStringList({u"||4|"_qs, u"ファイルを追加する|open|0|"_qs, u"フォルダごと追加する|many|0|"_qs,
                           u"削除する|del|0|"_qs, u"すべて削除する|del2|0|"_qs, u"||4|"_qs}));
    EXPECT_EQ(describe(form().Toolbar2()),
              QStringList({u"||4|"_qs, u"前のファイル|back|0|"_qs, u"再生|play|0|"_qs, u"停止|stop|0|"_qs,
                           u"閉じる|close|0|"_qs, u"次のファイル|next|0|"_qs, u"||4|"_qs, u"表示サイズ|dis|5|"_qs,
                           u"ボリューム|vol|0|"_qs, u"プロパティ|propa|0|"_qs}));
    QStringList entries;
    for (QAction* entry : form().sizeDropDown()->actions())
        entries << entry->text();
    EXPECT_EQ(entries, QStringList({u"50%"_qs, u"100%"_qs, u"200%"_qs, u"フルスクリーン"_qs}));
    EXPECT_EQ(form().ImageList1().keys(), QStringList({u"open"_qs, u"many"_qs, u"del"_qs, u"del2"_qs}));
    EXPECT_EQ(form().ImageList2().keys(), QStringList({u"play"_qs, u"propa"_qs, u"dis"_qs, u"vol"_qs, u"close"_qs,
                                                       u"stop"_qs, u"back"_qs, u"next"_qs}));
    EXPECT_EQ(form().ImageList2().pictureSize(), QSize(28, 26));
    EXPECT_EQ(form().ImageList2().picture(u"vol"_qs).pixmap(QSize(28, 26), 1.0).size(), QSize(28, 26));
}

TEST_F(Window, StartUpTextsAndColours)
{
    EXPECT_EQ(form().windowTitle(), u"Kinoru(仮称)\u3000Ver1.00 PreviewRelese"_qs);
    EXPECT_EQ(form().statusText()->text(), form().windowTitle());
    EXPECT_EQ(form().List1()->model()->rowCount(), 0);
    EXPECT_FALSE(form().Text1()->text().isEmpty());
    EXPECT_EQ(form().Picture1()->size(), QSize(319, 152));

    // Each colour follows the desktop palette, also after the palette changes.
    const QPalette original = QApplication::palette();
    for (const QPalette& desktop : {original, QPalette(QColor(30, 60, 90), QColor(200, 180, 20))}) {
        QApplication::setPalette(desktop);
        // The window learns of the change through the event loop.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return form().clientArea()->palette().color(QPalette::Window) == systemColor(kColorActiveBorder, desktop);
        }, kTimeoutMs));
        struct Case { QWidget* widget; QPalette::ColorRole role; int systemIndex; };
        const Case cases[] = {
            {form().clientArea(), QPalette::Window, kColorActiveBorder},
            {form().List1(), QPalette::Base, kColorMenuText},
            {form().List1(), QPalette::Text, kColorWindow},
            {form().Label1(), QPalette::Window, kColorActiveBorder},
            {form().Text1(), QPalette::Base, kColorWindowFrame},
            {form().Text1(), QPalette::Text, kColorWindow},
            {form().Picture1(), QPalette::Window, kColorWindow},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(qPrintable(c.widget->objectName() + QString::number(c.role)));
            EXPECT_EQ(c.widget->palette().color(c.role), systemColor(c.systemIndex, desktop));
        }
    }
    QApplication::setPalette(original);
}

TEST_F(Window, TypedBannerTextStaysAndDoesNothing)
{
    form().Text1()->clear();
    QTest::keyClicks(form().Text1(), u"hello"_qs);
    EXPECT_EQ(form().Text1()->text(), u"hello"_qs);
    EXPECT_EQ(form().windowTitle(), kStartCaption.toString());
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(Window, ButtonsAndShortcutsReachTheirOperations)
{
    auto click = [this](QToolBar* toolbar, int place) {
        QWidget* button = toolbar->widgetForAction(toolbar->actions().at(place));
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
    };
    click(form().Toolbar1(), 1);
    click(form().Toolbar1(), 2);
    click(form().Toolbar2(), 8);
    click(form().Toolbar2(), 9);
    click(form().Toolbar2(), 7);  // "表示サイズ" itself: nothing
    click(form().Toolbar1(), 0);  // placeholders: nothing
    click(form().Toolbar2(), 6);
    form().List1()->setFocus();
    for (Qt::Key key : {Qt::Key_F, Qt::Key_G, Qt::Key_U, Qt::Key_V, Qt::Key_A})
        QTest::keyClick(form().windowHandle(), key, Qt::ControlModifier);
    EXPECT_EQ(log, QStringList({u"AddMediaFile"_qs, u"AddMediaFolder"_qs, u"OpenVolumeControl"_qs,
                                u"ShowFileProperties(skip)"_qs, u"AddMediaFile"_qs, u"AddMediaFolder"_qs,
                                u"ShowFileProperties(propagate)"_qs, u"OpenVolumeControl"_qs, u"ShowAbout"_qs}));
    EXPECT_EQ(form().MediaPlayer1().displaySize(), kSize100);
}

TEST_F(Window, PlaylistEditsFromTheMenuShowInTheList)
{
    for (const char* path : {"/m/a.mpg", "/m/b.mpg", "/m/c.mpg"})
        program.playlist().ListAdd(QString::fromLatin1(path));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form().List1()->model()->rowCount() == 3; }, kTimeoutMs));
    form().List1()->setCurrentIndex(form().List1()->model()->index(1, 0));
    form().menuAction(u"rem_one")->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return form().List1()->model()->rowCount() == 2; }, kTimeoutMs));
    EXPECT_EQ(program.store().strFiles[2], u"/m/c.mpg"_qs);
}

TEST_F(Window, DoubleClickOnALineOpensItsEntry)
{
    QTemporaryDir folder;
    ASSERT_NO_FATAL_FAILURE(addThreeSounds(folder));
    QListView* list = form().List1();
    const QPoint line = list->visualRect(list->model()->index(1, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, line);
    EXPECT_EQ(program.store().lngNowIndex, 2);
    EXPECT_TRUE(form().windowTitle().endsWith(u"Kinoru(仮称) Ver1.00 β1"_qs)) << qPrintable(form().windowTitle());
    // The status bar keeps its text.
    EXPECT_EQ(form().statusText()->text(), kStatusText.toString());
}

TEST_F(Window, SizeMenuAndDropDownKeepTheirOwnCheckMarks)
{
    form().menuAction(u"size_type", 3)->trigger();
    EXPECT_EQ(form().MediaPlayer1().displaySize(), kSize200);
    form().sizeDropDown()->actions().at(0)->trigger();  // "50%"
    EXPECT_EQ(form().MediaPlayer1().displaySize(), kSize50);
    for (int index = 1; index <= 4; ++index)
        EXPECT_EQ(form().menuAction(u"size_type", index)->isChecked(), index == 3) << index;
}

TEST_F(Window, FailureUnderTheLowerToolbarIsSwallowedAndUnderTheMenuReported)
{
    shell.fail = true;
    QWidget* volume = form().Toolbar2()->widgetForAction(form().Toolbar2()->actions().at(8));
    QTest::mouseClick(volume, Qt::LeftButton);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    QString seen;
    test::whenModalShown([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            seen = box->text() + u'|' + box->informativeText();
        test::dismiss(modal);
    });
    form().menuAction(u"volume")->trigger();  // returns when the box is closed
    EXPECT_EQ(seen, u"「ボリュームコントロール」を実行できませんでした。|ミキサーが見つかりません。"_qs);
    EXPECT_TRUE(form().isVisible());
    EXPECT_EQ(log.count(u"OpenVolumeControl"_qs), 2);
}

// Form1 on its own, with nothing connected, tells of every command through its
// signals: the window needs no dispatcher to be there.
TEST(Form1Alone, EmitsEachCommandAsASignal)
{
    Form1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, kTimeoutMs));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, kTimeoutMs));
    QStringList seen;
    QObject::connect(&form, &Form1::menuClicked, [&](const MenuItem& entry) {
        seen << u"menu:"_qs + entry.name.toString() + u'/' + QString::number(entry.index);
    });
    QObject::connect(&form, &Form1::toolbar1ButtonClicked, [&](const QString& c) { seen << u"toolbar1:"_qs + c; });
    QObject::connect(&form, &Form1::toolbar2ButtonClicked, [&](const QString& c) { seen << u"toolbar2:"_qs + c; });
    QObject::connect(&form, &Form1::toolbar2ButtonMenuClicked, [&](const QString& t) { seen << u"size:"_qs + t; });
    QObject::connect(&form, &Form1::keyDown, [&](qint16 key, qint16 shift) {
        seen << u"key:%1/%2"_qs.arg(key).arg(shift);
    });
    QObject::connect(&form, &Form1::list1DoubleClicked, [&] { seen << u"open"_qs; });

    form.menuAction(u"size_type", 3)->trigger();
    form.Toolbar1()->actions().at(1)->trigger();
    form.Toolbar2()->actions().at(2)->trigger();
    form.sizeDropDown()->actions().at(3)->trigger();
    form.List1()->setFocus();
    QTest::keyClick(form.windowHandle(), Qt::Key_Delete);
    QTest::keyClick(form.windowHandle(), Qt::Key_Return);
    QTest::keyClick(form.windowHandle(), Qt::Key_Escape, Qt::ShiftModifier);

    EXPECT_EQ(seen, (QStringList{u"menu:size_type/3"_qs, u"toolbar1:ファイルを追加する"_qs, u"toolbar2:再生"_qs,
                                 u"size:フルスクリーン"_qs, u"key:0/0"_qs, u"menu:rem_one/0"_qs, u"key:0/0"_qs,
                                 u"open"_qs, u"key:0/1"_qs /* Shift itself */, u"key:27/1"_qs}));
}

// The program as main() makes it answers the import and shell commands with
// the real dialogs.
TEST(Wiring, RealImportAndShellServicesAnswerTheirCommands)
{
    Composition program;
    program.form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&program.form(), kTimeoutMs));
    QStringList seen;
    // Each trigger returns when its dialog is closed.
    test::whenModalShown([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            seen << box->windowTitle() + u'|' + box->text();
        test::dismiss(modal);
    });
    program.form().menuAction(u"about")->trigger();
    test::whenModalShown([&](QWidget* modal) {
        if (qobject_cast<QFileDialog*>(modal))
            seen << modal->windowTitle();
        test::dismiss(modal);
    });
    program.form().menuAction(u"add")->trigger();
    EXPECT_EQ(DesktopShellServices::aboutTitle(), u"KinoruなAbout"_qs);
    EXPECT_EQ(seen, QStringList({DesktopShellServices::aboutTitle() + u'|' + DesktopShellServices::aboutText(),
                                 QStringLiteral("ファイルを開く")}));
    EXPECT_EQ(program.store().lngFileCount, 0);
}

// The icon was once QWidget::windowIcon(), so the X window had none.
TEST_F(Window, CarriesItsDrawnIconOnTheXServer)
{
    const auto icons = test::iconsOnTheXServer(form().winId());
    for (int side : kWindowIconSizes) {
        ASSERT_TRUE(icons.count(side)) << side;
        const QImage drawn = windowIconPicture(side).toImage().convertToFormat(QImage::Format_ARGB32);
        const std::vector<quint32>& shown = icons.at(side);
        int differing = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                differing += shown[size_t(y * side + x)] != drawn.pixel(x, y);
        EXPECT_EQ(differing, 0) << side;
    }
}

// The banner's line edit took Ctrl+A, Ctrl+U, Ctrl+C and Ctrl+V: the menu entries did
// not run, and Ctrl+A then Ctrl+U erased the banner.
TEST_F(Window, MenuShortcutsActWhileTheBannerHasTheFocus)
{
    QLineEdit* banner = form().Text1();
    const QString text = banner->text();
    QApplication::clipboard()->setText(u"clipboard before"_qs);
    banner->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return banner->hasFocus(); }, kTimeoutMs));
    for (Qt::Key key : {Qt::Key_A, Qt::Key_U, Qt::Key_C, Qt::Key_V})
        QTest::keyClick(form().windowHandle(), key, Qt::ControlModifier);
    EXPECT_EQ(log, QStringList({u"ShowAbout"_qs, u"ShowFileProperties(propagate)"_qs, u"OpenVolumeControl"_qs}));
    EXPECT_EQ(banner->text(), text);
    EXPECT_EQ(QApplication::clipboard()->text(), u"clipboard before"_qs);

    // The banner stays editable: typing and the keys no menu entry has.
    QTest::keyClick(form().windowHandle(), Qt::Key_End);
    QTest::keyClick(form().windowHandle(), '!');
    EXPECT_EQ(banner->text(), text + u'!');
    QTest::keyClick(form().windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(banner->text(), text);
}

TEST_F(Window, DeleteRemovesAndReturnPlaysTheSelectedEntry)
{
    QTemporaryDir folder;
    ASSERT_NO_FATAL_FAILURE(addThreeSounds(folder));
    QListView* list = form().List1();
    list->setFocus();
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(form().windowHandle(), Qt::Key_Delete);
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount() == 2; }, kTimeoutMs));
    EXPECT_EQ(program.store().strFiles[1], folder.filePath(u"b.wav"_qs));

    list->setCurrentIndex(list->model()->index(1, 0));
    QTest::keyClick(form().windowHandle(), Qt::Key_Return);
    EXPECT_EQ(program.store().lngNowIndex, 2);
    EXPECT_TRUE(form().windowTitle().endsWith(u"Kinoru(仮称) Ver1.00 β1"_qs)) << qPrintable(form().windowTitle());
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(form().windowHandle(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(program.store().lngNowIndex, 1);
    EXPECT_EQ(program.store().lngFileCount, 2);
}

// A drop from a file manager reaches the import as native paths, byte for byte,
// in the order dropped; what names no local file is counted.
TEST_F(Window, DropOntoTheListHandsOverTheExactPaths)
{
    QMimeData data;
    data.setData(u"text/uri-list"_qs, "file:///media/%E6%98%A0%E5%83%8F/a.mpg\r\n"
                                      "# a comment\r\n"
                                      "file:///media/caf%E9.avi\r\n"
                                      "https://example.org/b.mpg\r\n"
                                      "file://localhost/media/folder\r\n");
    QWidget* viewport = form().List1()->viewport();
    const QPoint at = viewport->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &drop);
    ASSERT_EQ(log.size(), 1);
    const QStringList paths = log[0].mid(u"AddDroppedItems("_qs.size()).chopped(1).split(u'|');
    ASSERT_EQ(paths.size(), 4);
    EXPECT_EQ(paths[0], u"/media/映像/a.mpg"_qs);
    EXPECT_EQ(toNativePath(paths[1]), QByteArray("/media/caf\xe9.avi"));
    EXPECT_EQ(paths[2], u"/media/folder"_qs);
    EXPECT_EQ(paths[3], u"1"_qs);  // the https link
}

// Escape is previewed once, wherever the focus is, and still reaches the focused control.
TEST_F(Window, EscapeLeavesFullScreenThenQuits)
{
    int escapesAtBanner = 0;
    struct Counter : QObject {
        int* count;
        explicit Counter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
                ++*count;
            return false;
        }
    } counter(&escapesAtBanner);
    form().Text1()->installEventFilter(&counter);
    form().Text1()->setFocus();
    QSignalSpy unloaded(&form(), &Form1::unloaded);

    form().MediaPlayer1().setDisplaySize(kSizeFullScreen);
    QTest::keyClick(form().windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(form().MediaPlayer1().displaySize(), kSize100);
    EXPECT_EQ(escapesAtBanner, 1);
    EXPECT_TRUE(form().isVisible());
    EXPECT_TRUE(form().menuAction(u"size_type", 2)->isChecked());

    QTest::keyClick(form().windowHandle(), Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_EQ(unloaded.count(), 1);
    EXPECT_FALSE(form().isVisible());
}

// The full-screen picture has the focus in a window of its own and forwards its keys to Form1.
TEST_F(Window, EscapeForwardedFromAnotherWindowCountsOnce)
{
    QWidget fullScreen;
    fullScreen.setFocusPolicy(Qt::StrongFocus);
    fullScreen.show();
    fullScreen.activateWindow();
    fullScreen.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fullScreen, kTimeoutMs));

    form().MediaPlayer1().setDisplaySize(kSizeFullScreen);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&form(), &escape);
    EXPECT_EQ(form().MediaPlayer1().displaySize(), kSize100);
    EXPECT_TRUE(form().isVisible());
    QApplication::sendEvent(&form(), &escape);
    EXPECT_FALSE(form().isVisible());
}

TEST_F(Window, QuitEndsTheProgramWhileAnotherWindowOfOursIsOpen)
{
    QWidget properties;  // not parented: it alone would keep the program running
    properties.setWindowTitle(u"プロパティ"_qs);
    properties.show();
    QTimer::singleShot(0, form().menuAction(u"exit"), &QAction::trigger);
    QTimer::singleShot(kTimeoutMs, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(form().isVisible());
}

TEST_F(Window, LayoutPassFollowsTheWindowSize)
{
    // The first pass ran when the window was shown.
    const QSizeF outer = form().outerSize();
    EXPECT_FLOAT_EQ(form().layoutRect(u"MediaPlayer1").width(), float(outer.width()) - 2775 - 40 - 140);
    EXPECT_FLOAT_EQ(form().layoutRect(u"List1").height(), float(outer.height()) - 2270);

    form().resize(900, 700);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form().frameGeometry().width() == 900; }, kTimeoutMs));
    const float W = px(form().frameGeometry().width());
    const ControlRect& player = form().layoutRect(u"MediaPlayer1");
    EXPECT_FLOAT_EQ(player.width(), W - 2955);
    EXPECT_FLOAT_EQ(form().layoutRect(u"Text1").width(), W - 2815 - 130);
    // On screen, in pixels of the client area.
    EXPECT_EQ(form().MediaPlayer1().geometry(),
              QRect(188, 106, qRound((2815 + player.width()) / 15) - 188,
                    qRound((1590 + player.height()) / 15) - 106));
    const QRect logo = form().Picture1()->geometry();
    EXPECT_NEAR(logo.center().x(), form().MediaPlayer1().geometry().center().x(), 1);
}

// The player's controls end above the status bar whatever moved them last: the
// first layout, a resize, a splitter drag, maximizing, full screen and Escape.
// What the pointer meets at the bottom row of the position bar is the bar.
TEST_F(Window, PlayerControlsStayAboveTheStatusBar)
{
    QStatusBar* status = form().findChild<QStatusBar*>(QStringLiteral("StatusBar1"));
    QWidget* position = form().MediaPlayer1().findChild<QWidget*>(QStringLiteral("position"));
    ASSERT_TRUE(status && position);
    const auto expectClickable = [&](const char* step) {
        SCOPED_TRACE(step);
        QWidget& player = form().MediaPlayer1();
        ASSERT_TRUE(QTest::qWaitFor([&] { return position->isVisible(); }, kTimeoutMs));
        EXPECT_LE(player.geometry().bottom(), status->geometry().top() - 1);
        for (const QPoint& corner : {QPoint(position->width() / 2, position->height() - 1),
                                     QPoint(2, position->height() - 1), QPoint(position->width() - 3, 0)}) {
            QWidget* hit = QApplication::widgetAt(position->mapToGlobal(corner));
            EXPECT_TRUE(hit == position || position->isAncestorOf(hit))
                << "at " << corner.x() << "," << corner.y() << ": " << (hit ? qPrintable(hit->objectName()) : "none");
        }
    };
    expectClickable("first layout");

    form().resize(820, 640);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form().width() == 820; }, kTimeoutMs));
    expectClickable("resize");

    QLabel* splitter = form().Label1();
    QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(0, 20));
    QTest::mouseMove(splitter, QPoint(30, 20));
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(30, 20));
    expectClickable("splitter drag");

    form().showMaximized();
    QTest::qWait(300);
    expectClickable("maximized");
    form().showNormal();
    QTest::qWait(300);

    form().MediaPlayer1().setDisplaySize(kSizeFullScreen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form().size() == form().screen()->size(); }, kTimeoutMs));
    QTest::keyClick(form().windowHandle(), Qt::Key_Escape);
    ASSERT_EQ(form().MediaPlayer1().displaySize(), kSize100);
    QTest::qWait(200);
    expectClickable("full screen and Escape");
}

TEST_F(Window, FullScreenAndEscapeGiveTheWindowItsSizeBack)
{
    form().resize(820, 640);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form().size() == QSize(820, 640); }, kTimeoutMs));
    form().MediaPlayer1().setDisplaySize(kSizeFullScreen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form().size() == form().screen()->size(); }, kTimeoutMs));
    QTest::keyClick(form().windowHandle(), Qt::Key_Escape);
    ASSERT_EQ(form().MediaPlayer1().displaySize(), kSize100);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form().size() == QSize(820, 640); }, kTimeoutMs))
        << form().width() << "x" << form().height();
}

TEST_F(Window, SplitterDragWithRealMouseEvents)
{
    QLabel* splitter = form().Label1();
    EXPECT_EQ(splitter->cursor().shape(), Qt::SizeHorCursor);
    const float listWidth = form().layoutRect(u"List1").width();
    const float splitterLeft = form().layoutRect(u"Label1").left();

    QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(0, 20));
    EXPECT_TRUE(form().layout().isDragging());
    EXPECT_FALSE(form().MediaPlayer1().isVisible());
    EXPECT_FALSE(form().Picture1()->isVisible());

    QTest::mouseMove(splitter, QPoint(20, 20));  // 300 twips to the right
    EXPECT_FLOAT_EQ(form().layoutRect(u"List1").width(), listWidth + 300);
    EXPECT_FLOAT_EQ(form().layoutRect(u"Label1").left(), splitterLeft + 300);
    EXPECT_EQ(splitter->x(), form().twips().toPixels(splitterLeft + 300));
    EXPECT_FLOAT_EQ(form().layoutRect(u"MediaPlayer1").left(), listWidth + 300 + 40);
    EXPECT_FLOAT_EQ(form().layoutRect(u"Text1").left(), listWidth + 300 + 40);

    QTest::mouseMove(splitter, QPoint(-250, 20));  // past the window's left edge: it stops there
    EXPECT_FLOAT_EQ(form().layoutRect(u"List1").width(), 20);
    EXPECT_FLOAT_EQ(form().layoutRect(u"Label1").left(), 0);

    QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(-250, 20));
    EXPECT_FALSE(form().layout().isDragging());
    EXPECT_TRUE(form().MediaPlayer1().isVisible());
    EXPECT_TRUE(form().Picture1()->isVisible());
    EXPECT_EQ(form().Picture1()->geometry().center().x(), form().MediaPlayer1().geometry().center().x());

    // Moving over the splitter with no drag changes nothing but the pointer.
    const float after = form().layoutRect(u"Label1").left();
    QMouseEvent hover(QEvent::MouseMove, QPointF(5, 20), splitter->mapToGlobal(QPointF(5, 20)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(splitter, &hover);
    EXPECT_FLOAT_EQ(form().layoutRect(u"Label1").left(), after);
}

TEST_F(Window, LogoStandsAboveThePlayerUntilAVideoIsShown)
{
    const QObjectList& order = form().clientArea()->children();  // later children stand above
    auto above = [&] { return order.indexOf(form().Picture1()) > order.indexOf(&form().MediaPlayer1()); };
    EXPECT_TRUE(above());
    emit form().MediaPlayer1().videoShownChanged(true);
    EXPECT_FALSE(above());
    EXPECT_TRUE(form().Picture1()->isVisible());
    emit form().MediaPlayer1().videoShownChanged(false);
    EXPECT_TRUE(above());
}

// The client area as the screen shows it, saved under the test output folder.
QImage grabClient(Form1& form, const QString& name)
{
    QTest::qWait(200);  // let the window system finish drawing
    const QImage shot = test::onScreen(form.clientArea());
    const QString file = QDir(test::testOutputDir()).filePath(name);
    QDir().mkpath(QFileInfo(file).absolutePath());
    shot.save(file);
    return shot;
}

// A drag with the mouse as the window system delivers it: the press goes to
// whatever control is under the pointer there. Points are in the client area.
void dragInWindow(Form1& form, QPoint from, const QList<QPoint>& path)
{
    QWindow* window = form.windowHandle();
    const auto inWindow = [&](QPoint p) { return form.clientArea()->mapTo(&form, p); };
    QTest::mousePress(window, Qt::LeftButton, {}, inWindow(from));
    for (QPoint p : path)
        QTest::mouseMove(window, inWindow(p));
    QTest::mouseRelease(window, Qt::LeftButton, {}, inWindow(path.isEmpty() ? from : path.back()));
}

// Where the list's background ends on row y of a screenshot, counting from the left.
int listRightEdge(const QImage& shot, int y)
{
    const QColor background = systemColor(kColorMenuText, QApplication::palette());
    int x = 1;  // inside the list's frame
    while (x < shot.width() && shot.pixelColor(x, y) == background)
        ++x;
    return x;
}

// Dragged past the window's left or right edge, the splitter left the client
// area for good; now it stops at the left edge, and on the right where the
// player keeps its controls bar's least width, and a press takes it back.
TEST_F(Window, SplitterDraggedPastAnEdgeStaysWhereItCanBeDraggedBack)
{
    const int width = form().clientArea()->width();
    const int row = form().List1()->geometry().center().y();
    struct Case { const char* name; int outside; };
    const Case cases[] = {
        {"past the left edge", -300},
        {"past the right edge", width + 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint splitter = form().Label1()->geometry().center();
        dragInWindow(form(), splitter, {{splitter.x() + 100, row}, {c.outside, row}});
        const int edge = listRightEdge(grabClient(form(), u"splitter-at-edge.png"_qs), row);
        if (c.outside < 0) {
            EXPECT_NEAR(edge, 1, 2);
        } else {
            EXPECT_NEAR(form().MediaPlayer1().width(), form().MediaPlayer1().controlsBar()->leastWidth(), 3);
            EXPECT_NEAR(edge, form().List1()->geometry().right() + 1, 2);
            EXPECT_LT(edge, width - 100);
        }

        const int grip = c.outside < 0 ? 1 : form().Label1()->geometry().center().x();
        dragInWindow(form(), {grip, row}, {{grip + (c.outside < 0 ? 50 : -50), row}, {300, row}});
        EXPECT_NEAR(listRightEdge(grabClient(form(), u"splitter-dragged-back.png"_qs), row), 301, 2);
    }
}

// With the player's area narrower than the logo, the centred logo was drawn
// over the list and the splitter and took the presses meant for the splitter.
TEST_F(Window, LogoNeverCoversTheListOrTheSplitter)
{
    const int row = form().List1()->geometry().center().y();
    dragInWindow(form(), form().Label1()->geometry().center(), {{400, row}, {560, row}});
    const QRect player = form().MediaPlayer1().geometry();
    const QRect logo = form().Picture1()->geometry();
    ASSERT_LT(player.width(), logo.width());
    ASSERT_LT(logo.left(), form().Label1()->geometry().left());

    const QImage shot = grabClient(form(), u"mainwindow-narrow-player.png"_qs);
    // Across the logo's band the empty list and the splitter look as they do above it.
    const int reference = logo.top() - 5;
    ASSERT_GT(reference, form().List1()->geometry().top() + 2);
    const int splitterRight = form().Label1()->geometry().right();
    int covered = 0;
    for (int y = logo.top(); y <= logo.bottom(); ++y)
        for (int x = 0; x <= splitterRight; ++x)
            covered += shot.pixel(x, y) != shot.pixel(x, reference);
    EXPECT_EQ(covered, 0);
    // The logo is still centred on the player: the player's part of it is the picture's middle.
    const QImage picture = logoPicture().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect shown = player.intersected(logo);
    int differing = 0;
    for (int y = shown.top(); y <= shown.bottom(); ++y)
        for (int x = shown.left(); x <= shown.right(); ++x)
            differing += shot.pixel(x, y) != picture.pixel(x - logo.left(), y - logo.top());
    EXPECT_LT(differing, shown.width() * shown.height() / 100);

    // A press on the splitter inside the logo's band drags it.
    const QPoint grip(form().Label1()->geometry().center().x(), logo.center().y());
    dragInWindow(form(), grip, {{grip.x() - 50, grip.y()}, {300, grip.y()}});
    EXPECT_NEAR(listRightEdge(grabClient(form(), u"mainwindow-logo-band-drag.png"_qs), row), 301, 2);
}

// A toolbar button of the lower toolbar, clicked as a user would.
void clickToolbar2(Form1& form, const QString& caption)
{
    for (QAction* action : form.Toolbar2()->actions()) {
        if (action->text() == caption) {
            QWidget* button = form.Toolbar2()->widgetForAction(action);
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
            return;
        }
    }
    ADD_FAILURE() << "no button " << qPrintable(caption);
}

// The current entry was invisible in the list: nothing told which line played.
TEST_F(Window, ListMarksTheCurrentEntryAfterEveryMoveAndEdit)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"a.wav", "b.wav", "c.wav"}) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(test::writeWav(path, 30, 8000, 1));  // longer than the test: no advance of its own
        program.playlist().ListAdd(path);
    }
    QListView* list = form().List1();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount() == 3; }, kTimeoutMs));
    const auto rowOf = [&](const QImage& shot, int row) {
        return shot.copy(list->visualRect(list->model()->index(row, 0)).translated(list->viewport()->mapTo(
            form().clientArea(), QPoint(0, 0))));
    };
    const QImage start = grabClient(form(), u"list-marker.png"_qs);
    const QImage plain[3] = {rowOf(start, 0), rowOf(start, 1), rowOf(start, 2)};
    const QStringList lines{u"1  a.wav"_qs, u"2  b.wav"_qs, u"3  c.wav"_qs};
    const auto expectMarked = [&](int marked, const char* when) {
        SCOPED_TRACE(when);
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(list);
        ASSERT_NE(table, nullptr);
        const QImage shot = grabClient(form(), u"list-marker.png"_qs);
        for (int row = 0; row < 3; ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(rowOf(shot, row) != plain[row], row == marked);
            EXPECT_EQ(list->model()->index(row, 0).data().toString(), lines[row]);
            QAccessibleInterface* cell = table->child(row);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->text(QAccessible::Description).contains(u"再生中"_qs), row == marked);
        }
    };
    expectMarked(-1, "at start");

    clickToolbar2(form(), u"次のファイル"_qs);
    expectMarked(0, "after next");
    clickToolbar2(form(), u"次のファイル"_qs);
    expectMarked(1, "after next again");
    EXPECT_FALSE(list->selectionModel()->hasSelection());  // the marker is no selection
    clickToolbar2(form(), u"前のファイル"_qs);
    expectMarked(0, "after previous");

    // A double-click selects its line and marks it.
    const QPoint third = list->visualRect(list->model()->index(2, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, third);
    ASSERT_EQ(program.store().lngNowIndex, 3);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    program.playlist().ListRemove();  // the selection is gone: the list is drawn as it was
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount() == 2; }, kTimeoutMs));
    // The mark moved up with the playing entry; an addition into slot 3 is not marked.
    QTest::qWait(100);
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(list->model()->index(row, 0).data(PlaylistModel::kCurrentRole).toBool(), row == 1);
    program.playlist().ListAdd(folder.filePath(u"a.wav"_qs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount() == 3; }, kTimeoutMs));
    EXPECT_FALSE(list->model()->index(2, 0).data(PlaylistModel::kCurrentRole).toBool())
        << "the entry in the current slot does not play";
    program.playback().MediaClose();
}

// A double-click on a line whose file has gone from the disk closes the file
// that played: its line no longer carries the mark while the refusal is shown.
TEST_F(Window, RefusedFileLeavesNoLineMarked)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"a.wav", "b.wav"}) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(test::writeWav(path, 30, 8000, 1));
        program.playlist().ListAdd(path);
    }
    QListView* list = form().List1();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount() == 2; }, kTimeoutMs));
    const QRect first = list->visualRect(list->model()->index(0, 0))
                            .translated(list->viewport()->mapTo(form().clientArea(), QPoint(0, 0)));
    // The green of the play mark on the first line, as the screen shows it once
    // it shows the window as drawn now (the focus frame may be on that line or not).
    const auto markOnFirstLine = [&](const QString& name) {
        QImage shot;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !(shot = grabClient(form(), name)).isNull(); }, kTimeoutMs));
        const QImage line = shot.copy(first);
        int green = 0;
        for (int y = 0; y < line.height(); ++y)
            for (int x = 0; x < line.width(); ++x) {
                const QColor c = line.pixelColor(x, y);
                green += c.green() > 100 && c.green() > 2 * c.red() && c.green() > 2 * c.blue();
            }
        return green;
    };
    ASSERT_EQ(markOnFirstLine(u"list-refused-before.png"_qs), 0);
    clickToolbar2(form(), u"次のファイル"_qs);
    ASSERT_GT(markOnFirstLine(u"list-refused-playing.png"_qs), 10);

    ASSERT_TRUE(QFile::remove(folder.filePath(u"b.wav"_qs)));
    bool refused = false;
    test::whenModalShown([&](QWidget* modal) {
        refused = true;
        test::dismiss(modal);
    });
    const QPoint second = list->visualRect(list->model()->index(1, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return refused; }, kTimeoutMs));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);  // the selection off the first line
    for (int row = 0; row < 2; ++row)
        EXPECT_FALSE(list->model()->index(row, 0).data(PlaylistModel::kCurrentRole).toBool()) << row;
    EXPECT_EQ(markOnFirstLine(u"list-refused-after.png"_qs), 0);
}

// A line too long for the list shows its whole text as a tooltip; one that fits shows none.
// The tooltip on show, if any.
QWidget* shownTip()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->inherits("QTipLabel") && w->isVisible())
            return w;
    }
    return nullptr;
}

// Adds a line too long for the list, then one that fits; returns the long file's name.
QString addLongAndShortLines(Playlist& playlist)
{
    const QString longName = QString(u"長い名前の映像ファイル"_qs).repeated(6) + u".mpg"_qs;
    playlist.ListAdd(u"/media/"_qs + longName);
    playlist.ListAdd(u"/media/short.mpg"_qs);
    return longName;
}

TEST_F(Window, LongLinesShowTheirWholeNameAsATooltip)
{
    const QString longName = addLongAndShortLines(program.playlist());
    QListView* list = form().List1();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount() == 2; }, kTimeoutMs));
    struct Case { int row; bool tip; };
    for (const Case c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(c.row);
        QToolTip::hideText();
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, kTimeoutMs));
        const QRect line = list->visualRect(list->model()->index(c.row, 0));
        const QPoint at(line.left() + 20, line.center().y());
        QTest::mouseMove(list->viewport(), at);
        QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &help);
        if (!c.tip) {
            QTest::qWait(500);
            EXPECT_FALSE(QToolTip::isVisible());
            continue;
        }
        ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, kTimeoutMs));
        EXPECT_EQ(QToolTip::text(), u"1  "_qs + longName);
        // The tip is on the screen: its rectangle holds drawn text, not one colour.
        QPointer<QWidget> tip = shownTip();
        ASSERT_NE(tip, nullptr);
        QTest::qWait(200);
        ASSERT_NE(tip, nullptr);  // a tip that hides deletes itself
        const QImage shot = form().screen()->grabWindow(0, tip->x(), tip->y(), tip->width(), tip->height()).toImage();
        QSet<QRgb> colours;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                colours.insert(shot.pixel(x, y));
        EXPECT_GT(colours.size(), 2);
    }
    QToolTip::hideText();
}

// The tip of a long line as the user's own pointer brings it up, after the
// desktop's hover delay: beside the pointer, over the list (on Wayland a
// popup placed by its parent window, the compositor's output read back).
TEST_F(Window, LongLineTipComesUpBesideTheRealPointer)
{
    const QString longName = addLongAndShortLines(program.playlist());
    QListView* list = form().List1();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount() == 2; }, kTimeoutMs));
    QTest::qWait(300);  // drawn, so that the window is found on the screen
    for (const int row : {1, 0}) {
        SCOPED_TRACE(row);
        const QRect line = list->visualRect(list->model()->index(row, 0));
        const QPoint at(line.left() + 20, line.center().y());
        ASSERT_TRUE(test::movePointerTo(list->viewport(), at + QPoint(0, 200)));  // off the lines
        QTest::qWait(300);
        ASSERT_TRUE(test::movePointerTo(list->viewport(), at));
        if (row == 1) {
            QTest::qWait(1500);
            EXPECT_EQ(shownTip(), nullptr);  // a short line shows whole: no tip
            continue;
        }
        ASSERT_TRUE(QTest::qWaitFor([] { return shownTip() != nullptr; }, kTimeoutMs));
        EXPECT_EQ(QToolTip::text(), u"1  "_qs + longName);
        QTest::qWait(300);
        const QPointer<QWidget> tip = shownTip();
        ASSERT_NE(tip, nullptr);
        const std::optional<QPoint> tipAt = test::whereOnScreen(tip);
        const std::optional<QPoint> lineAt = test::whereOnScreen(list->viewport());
        ASSERT_TRUE(lineAt) << "the list is not on the screen";
        ASSERT_TRUE(tipAt) << "the tip is not on the screen";
        const QPoint offset = *tipAt - (*lineAt + at);
        EXPECT_TRUE(offset.x() >= -4 && offset.x() <= 40 && offset.y() >= -4 && offset.y() <= 40)
            << offset.x() << "," << offset.y();
    }
    QToolTip::hideText();
}

// The share of the logo's lettering and stars (its pixels that are not black)
// that a screenshot of the client area shows as drawn.
double logoShown(Form1& form, const QImage& shot)
{
    const QRect logo = form.Picture1()->geometry().intersected(form.MediaPlayer1().geometry());
    const QImage picture = logoPicture().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint origin = form.Picture1()->pos();
    int lit = 0;
    int same = 0;
    for (int y = logo.top(); y <= logo.bottom(); ++y) {
        for (int x = logo.left(); x <= logo.right(); ++x) {
            const QRgb want = picture.pixel(x - origin.x(), y - origin.y());
            if (qGray(want) < 40)
                continue;
            ++lit;
            same += shot.pixel(x, y) == want;
        }
    }
    return lit ? double(same) / lit : 0;
}

// Double-clicks line `row` of the list as a user would.
void doubleClickLine(Form1& form, int row)
{
    QListView* list = form.List1();
    const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// A file that could not be played set its message, but the logo stood above
// the player and covered it: the user saw the logo and nothing else.
TEST_F(Window, FailureMessageIsReadableOverTheLogo)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Case { const char* name; QByteArray content; };
    const Case cases[] = {{"empty.mpg", {}}, {"text.avi", "This is not a video, only a few words of text.\n"}};
    for (const Case& c : cases) {
        QFile file(folder.filePath(QString::fromLatin1(c.name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        program.playlist().ListAdd(file.fileName());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return form().List1()->model()->rowCount() == 2; }, kTimeoutMs));
    MediaPlayerWidget& player = form().MediaPlayer1();
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(cases[row].name);
        doubleClickLine(form(), row);
        ASSERT_TRUE(QTest::qWaitFor([&] { return player.messageText().contains(QString::fromLatin1(cases[row].name)); },
                                    kTimeoutMs));
        // What the screen shows where the message stands is the message as drawn on its own.
        auto* message = player.findChild<QLabel*>();
        ASSERT_NE(message, nullptr);
        const QImage drawn = message->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage shot = grabClient(form(), u"failure-message.png"_qs);
        const QImage onScreen = shot.copy(QRect(message->mapTo(form().clientArea(), QPoint(0, 0)), message->size()));
        ASSERT_EQ(onScreen.size(), drawn.size());
        int differing = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                differing += onScreen.pixel(x, y) != drawn.pixel(x, y);
        EXPECT_LT(differing, drawn.width() * drawn.height() / 100);
        EXPECT_LT(logoShown(form(), shot), 0.5);
    }
    // Closed, the area is idle again and the logo comes back.
    clickToolbar2(form(), u"閉じる"_qs);
    EXPECT_TRUE(QTest::qWaitFor([&] { return logoShown(form(), grabClient(form(), u"failure-closed.png"_qs)) > 0.99; },
                                kTimeoutMs));
}

// A sound-only file played on a black area, without the logo, also right
// after a video: whether a picture shows must follow the current file.
TEST_F(Window, LogoShowsForSoundOnlyFilesAlsoAfterAVideo)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString video = folder.filePath(u"video.mpg"_qs);
    const QString tone = folder.filePath(u"tone.mp3"_qs);
    ASSERT_TRUE(test::makeVideo(video, 1.5));
    ASSERT_TRUE(test::runFfmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=20", "-c:a", "libmp3lame", tone}));
    ASSERT_NO_FATAL_FAILURE(addToList({tone, video, tone}));
    MediaPlayerWidget& player = form().MediaPlayer1();

    // The first file the player is given is sound alone.
    doubleClickLine(form(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.position() > 0.3; }, kTimeoutMs));
    EXPECT_GT(logoShown(form(), grabClient(form(), u"sound-first.png"_qs)), 0.99);

    // A video covers the logo with its picture; the automatic advance goes on to the sound.
    clickToolbar2(form(), u"次のファイル"_qs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.isVideoShown() && player.position() > 0.3; }, kTimeoutMs));
    EXPECT_LT(logoShown(form(), grabClient(form(), u"sound-video.png"_qs)), 0.5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.store().lngNowIndex == 3 && player.position() > 0.3; },
                                kTimeoutMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return logoShown(form(), grabClient(form(), u"sound-after-video.png"_qs)) > 0.99; },
                                5000));
    program.playback().MediaClose();
}

// What a user sees first, on a screenshot of the real window at its design size.
TEST_F(Window, ScreenshotAtDesignSize)
{
    EXPECT_EQ(form().clientArea()->size(), QSize(716, 554));  // 10740 x 8310 twips
    EXPECT_EQ(form().windowHandle()->title(), kStartCaption.toString());
    QTest::qWait(200);  // let the window system finish drawing
    const QImage shot = test::onScreen(form().clientArea());
    const QString file = QDir(test::testOutputDir()).filePath(u"mainwindow-design.png"_qs);
    QDir().mkpath(QFileInfo(file).absolutePath());
    ASSERT_TRUE(shot.save(file)) << qPrintable(file);
    ASSERT_EQ(shot.size(), QSize(716, 554));

    // Both toolbars above the list and the banner, every button shown in full.
    const QRect list = form().List1()->geometry();
    EXPECT_LE(form().Toolbar1()->geometry().bottom(), form().Toolbar2()->geometry().top());
    EXPECT_LT(form().Toolbar2()->geometry().bottom(), list.top());
    EXPECT_LT(form().Toolbar2()->geometry().bottom(), form().Text1()->geometry().top());
    for (QToolBar* toolbar : {form().Toolbar1(), form().Toolbar2()}) {
        for (QAction* action : toolbar->actions()) {
            QWidget* button = toolbar->widgetForAction(action);
            EXPECT_TRUE(button->isVisible()) << qPrintable(action->text());
            EXPECT_LE(button->geometry().right(), toolbar->width()) << qPrintable(action->text());
        }
    }

    // The list in its inverted colours: the menu-text colour as background.
    const QColor listBackground = systemColor(kColorMenuText, QApplication::palette());
    EXPECT_EQ(shot.pixelColor(list.center()), listBackground);
    EXPECT_EQ(shot.pixelColor(list.left() + 5, list.top() + 5), listBackground);

    // The logo drawn in full at its place, centred on the player's area.
    const QRect logo = form().Picture1()->geometry();
    const QImage drawn = shot.copy(logo);
    const QImage picture = logoPicture().toImage().convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            differing += drawn.pixel(x, y) != picture.pixel(x, y);
    EXPECT_LT(differing, picture.width() * picture.height() / 100);
    const QRect player = form().MediaPlayer1().geometry();
    EXPECT_NEAR(logo.center().x(), player.center().x(), 1);
    EXPECT_NEAR(logo.center().y(), player.center().y() - 40 / 15.0, 1.5);
}

// Part of the window is made after the window system maps it: the first frame
// on the screen must still be whole, read from the X server the moment the
// window is first exposed (its first paint is done by then), without waiting more.
TEST(FirstFrame, ShowsTheLogoTheIconAndTheSplitterPointer)
{
    Composition program;
    Form1& form = program.form();
    form.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.windowHandle() && form.windowHandle()->isExposed(); }, kTimeoutMs));
    const QRect logo(form.Picture1()->mapToGlobal(QPoint(0, 0)), form.Picture1()->size());
    const QImage shot = form.screen()
                            ->grabWindow(0, logo.x(), logo.y(), logo.width(), logo.height())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    const QImage picture = logoPicture().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), picture.size());
    int differing = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            differing += shot.pixel(x, y) != picture.pixel(x, y);
    EXPECT_LT(differing, picture.width() * picture.height() / 100);
    EXPECT_EQ(test::iconsOnTheXServer(form.winId()).size(), kWindowIconSizes.size());
    EXPECT_EQ(form.Label1()->cursor().shape(), Qt::SizeHorCursor);
}

// In full screen the player's picture covers the whole window, and for a sound
// alone it showed plain black: the logo stands centred over it, and goes back
// to its place when full screen ends; a video there still covers it.
TEST_F(Window, TheLogoShowsInFullScreenWhileSoundAlonePlays)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString tone = folder.filePath(u"tone.wav"_qs);
    const QString video = folder.filePath(u"video.mpg"_qs);
    ASSERT_TRUE(test::writeWav(tone, 20));
    ASSERT_TRUE(test::makeVideo(video, 20));
    ASSERT_NO_FATAL_FAILURE(addToList({tone, video}));
    MediaPlayerWidget& player = form().MediaPlayer1();
    doubleClickLine(form(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.position() > 0.3; }, kTimeoutMs));

    const QImage picture = logoPicture().toImage().convertToFormat(QImage::Format_RGB32);
    // The share of the logo's lit pixels that the screen shows centred on it.
    const auto centredLogoShown = [&](const QString& name) {
        QTest::qWait(200);
        const QRect screen = form().screen()->geometry();
        QRect logo(QPoint(), picture.size());
        logo.moveCenter(screen.center());
        const QImage shot = test::onScreen(form().screen(), logo);
        shot.save(QDir(test::testOutputDir()).filePath(name));
        int lit = 0, same = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qGray(picture.pixel(x, y)) >= 40) {
                    ++lit;
                    same += shot.pixel(x, y) == picture.pixel(x, y);
                }
        return lit ? double(same) / lit : 0.0;
    };
    player.setDisplaySize(kSizeFullScreen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form().geometry() == form().screen()->geometry(); }, kTimeoutMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return centredLogoShown(u"fullscreen-sound.png"_qs) > 0.99; }, 5000));

    // A video in full screen covers it; back to sound, it shows again.
    clickToolbar2(form(), u"次のファイル"_qs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.isVideoShown() && player.position() > 0.3; }, kTimeoutMs));
    EXPECT_LT(centredLogoShown(u"fullscreen-video.png"_qs), 0.5);
    clickToolbar2(form(), u"前のファイル"_qs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !player.isVideoShown() && player.position() > 0.3; }, kTimeoutMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return centredLogoShown(u"fullscreen-sound-again.png"_qs) > 0.99; }, 5000));

    // Back in the window, the logo is at its place in the player's area.
    player.setDisplaySize(kSize100);
    EXPECT_EQ(form().Picture1()->parentWidget(), form().clientArea());
    EXPECT_TRUE(QTest::qWaitFor([&] { return logoShown(form(), grabClient(form(), u"fullscreen-left.png"_qs)) > 0.99; },
                                5000));
    program.playback().MediaClose();
}

// A file that fails after one that played: under its message the bar shows
// neither the time nor the position of the file before.
TEST_F(Window, AFailedFileLeavesTheBarClear)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString video = folder.filePath(u"video.mpg"_qs);
    const QString broken = folder.filePath(u"broken.avi"_qs);
    ASSERT_TRUE(test::makeVideo(video, 20));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("This is not a video, only a few words of text.\n");
    file.close();
    ASSERT_NO_FATAL_FAILURE(addToList({video, broken}));
    MediaPlayerWidget& player = form().MediaPlayer1();
    QLabel* time = player.controlsBar()->findChild<QLabel*>(u"time"_qs);
    ASSERT_NE(time, nullptr);
    for (const QString& how : {u"double-click"_qs, u"次のファイル"_qs}) {
        SCOPED_TRACE(how.toStdString());
        doubleClickLine(form(), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return player.position() > 1.0; }, kTimeoutMs));
        if (how == u"double-click"_qs)
            doubleClickLine(form(), 1);
        else
            clickToolbar2(form(), how);
        ASSERT_TRUE(QTest::qWaitFor([&] { return player.messageText().contains(u"broken.avi"_qs); }, kTimeoutMs));
        QTest::qWait(1000);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(time)->text(QAccessible::Name), u"-:-- / -:--"_qs);
        grabClient(form(), u"failed-after-video.png"_qs);
    }
    program.playback().MediaClose();
}

} // namespace
} // namespace kinoru
