// The real main window under an X server: how its menus, buttons, list and
// drops reach their operations, with the window alone and in the program.
#include "fixtures/ModalDriver.h"
#include "fixtures/QtGTestPrinters.h"
#include "fixtures/ShownMainWindow.h"
#include "mainwindow/WindowTexts.h"
#include "platform/NativePath.h"
#include "shell/DesktopShellServices.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QToolButton>
#include <gtest/gtest.h>

namespace kinoru {
namespace {

using test::kTimeoutMs;
using test::Window;

TEST_F(Window, TypedBannerTextStaysAndDoesNothing)
{
    // Removes the text the banner starts with, so that the comparison sees only what was typed.
    form().Text1()->clear();
    QTest::keyClicks(form().Text1(), u"hello"_qs);
    EXPECT_EQ(form().Text1()->text(), u"hello"_qs);
    EXPECT_EQ(form().windowTitle(), kStartCaption.toString());
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(Window, ButtonsAndShortcutsReachTheirOperations)
{
    // place counts the toolbar's actions from 0, placeholders included. The click lands 4 pixels
    // from the left edge instead of in the middle, which keeps it on the button itself and off a
    // drop-down arrow at its right.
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
    // Takes the focus away from the banner, where Ctrl+V and Ctrl+A could be used up as paste and
    // select all before they count as the window's shortcuts.
    form().List1()->setFocus();
    for (Qt::Key key : {Qt::Key_F, Qt::Key_G, Qt::Key_U, Qt::Key_V, Qt::Key_A})
        QTest::keyClick(form().windowHandle(), key, Qt::ControlModifier);
    // Nine calls: four from the buttons, then five from the keys. The size button and the two
    // placeholders leave no trace. Properties comes with skip from the toolbar and with propagate
    // from Ctrl+U, since the shortcut belongs to the menu entry.
    EXPECT_EQ(log, QStringList({u"AddMediaFile"_qs, u"AddMediaFolder"_qs, u"OpenVolumeControl"_qs,
                                u"ShowFileProperties(skip)"_qs, u"AddMediaFile"_qs, u"AddMediaFolder"_qs,
                                u"ShowFileProperties(propagate)"_qs, u"OpenVolumeControl"_qs, u"ShowAbout"_qs}));
    EXPECT_EQ(form().MediaPlayer1().displaySize(), kSize100);
}

TEST_F(Window, PlaylistEditsFromTheMenuShowInTheList)
{
    for (const char* path : {"/m/a.mpg", "/m/b.mpg", "/m/c.mpg"})
        program.playlist().ListAdd(QString::fromLatin1(path));
    // The list may follow the store with a delay, so the row count is waited for. Selecting row 1
    // before the rows are there would select nothing.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form().List1()->model()->rowCount() == 3; }, kTimeoutMs));
    form().List1()->setCurrentIndex(form().List1()->model()->index(1, 0));
    form().menuAction(u"rem_one")->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return form().List1()->model()->rowCount() == 2; }, kTimeoutMs));
    // strFiles counts from 1: with entry 2 removed, /m/c.mpg has moved up from 3 to 2.
    EXPECT_EQ(program.store().strFiles[2], u"/m/c.mpg"_qs);
}

TEST_F(Window, DoubleClickOnALineOpensItsEntry)
{
    // Deletes its files when it goes out of scope, so it has to live as long as the window may
    // read them.
    QTemporaryDir folder;
    // A fatal check inside the helper returns only from the helper; this wrapper ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(addThreeSounds(folder));
    QListView* list = form().List1();
    // visualRect gives viewport coordinates, which is why the clicks below go to the viewport and
    // not to the list.
    const QPoint line = list->visualRect(list->model()->index(1, 0)).center();
    // The view accepts a double-click only on the line that was pressed before it; on another line
    // it counts as a plain press.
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
    // The drop-down changes the size but not the menu's mark, so entry 3 stays checked in the loop
    // below although the size is now 50 %.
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
    // The click is handled before mouseClick returns, so a box opened by it would already show
    // here.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    QString seen;
    // Has to be set up before the trigger, which blocks until the box is closed. Any other kind of
    // dialog is dismissed too, so the test fails on an empty text instead of hanging.
    test::whenModalShown([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            seen = box->text() + u'|' + box->informativeText();
        test::dismiss(modal);
    });
    form().menuAction(u"volume")->trigger();  // returns when the box is closed
    EXPECT_EQ(seen, u"「ボリュームコントロール」を実行できませんでした。|ミキサーが見つかりません。"_qs);
    EXPECT_TRUE(form().isVisible());
    // Both attempts reached the shell: the silent one was swallowed after the call, not held back
    // before it.
    EXPECT_EQ(log.count(u"OpenVolumeControl"_qs), 2);
}

// How the tests below write down a command that the key table decided.
QString commandSeen(Operation operation, double seconds = 0)
{
    // Seeking back five seconds ends in "/-5"; a command without seconds ends in "/0".
    return u"command:%1/%2"_qs.arg(int(operation)).arg(seconds);
}

// Form1 on its own, with nothing connected, tells of every command through its
// signals: the window needs no dispatcher to be there.
TEST(Form1Alone, EmitsEachCommandAsASignal)
{
    Form1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, kTimeoutMs));
    form.activateWindow();
    ASSERT_TRUE(test::waitForActive(form));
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
    QObject::connect(&form, &Form1::keyCommand,
                     [&](Operation operation, double seconds) { seen << commandSeen(operation, seconds); });

    form.menuAction(u"size_type", 3)->trigger();
    form.Toolbar1()->actions().at(1)->trigger();
    form.Toolbar2()->actions().at(2)->trigger();
    form.sizeDropDown()->actions().at(3)->trigger();
    form.List1()->setFocus();
    // Sent to the window and not to a widget, so the keys take the same way through the window as
    // real ones.
    QTest::keyClick(form.windowHandle(), Qt::Key_Delete);
    QTest::keyClick(form.windowHandle(), Qt::Key_Return);
    QTest::keyClick(form.windowHandle(), Qt::Key_Escape, Qt::ShiftModifier);

    // Each key gives its keyDown first and then, if the key table knows it, a command. Delete and
    // Return have one here. Escape has none: it is left to whoever listens to keyDown.
    EXPECT_EQ(seen, (QStringList{u"menu:size_type/3"_qs, u"toolbar1:ファイルを追加する"_qs, u"toolbar2:再生"_qs,
                                 u"size:フルスクリーン"_qs, u"key:46/0"_qs, commandSeen(Operation::ListRemove),
                                 u"key:13/0"_qs, commandSeen(Operation::PlaySelected),
                                 u"key:0/1"_qs /* Shift itself */, u"key:27/1"_qs}));
}

// A player's keys were taken by a filter of their own before the window's
// KeyDown handler saw them: every key goes to the handler first, then the key table.
TEST(Form1Alone, KeyDownSeesSpaceAndTheArrowsFirst)
{
    Form1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, kTimeoutMs));
    form.activateWindow();
    ASSERT_TRUE(test::waitForActive(form));
    QStringList seen;
    QObject::connect(&form, &Form1::keyDown, [&](qint16 key, qint16 shift) { seen << u"key:%1/%2"_qs.arg(key).arg(shift); });
    QObject::connect(&form, &Form1::keyCommand,
                     [&](Operation operation, double seconds) { seen << commandSeen(operation, seconds); });
    form.List1()->setFocus();
    // The media key has no code of its own for the handler, which sees 0, yet the key table still
    // turns it into TogglePause.
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Left, Qt::Key_Right, Qt::Key_MediaPlay})
        QTest::keyClick(form.windowHandle(), key);
    // In the banner, Space and the arrows are typed: the handler sees them all the same.
    form.Text1()->setFocus();
    // If the focus were still on the list, Space would pause and Left would seek, so the test
    // stops unless the banner really has it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Text1()->hasFocus(); }, kTimeoutMs));
    QTest::keyClick(form.windowHandle(), Qt::Key_Space);
    QTest::keyClick(form.windowHandle(), Qt::Key_Left);
    // The first eight entries are pairs of key and command, with Left and Right seeking by -5 and
    // 5 seconds. The last two have no command behind them, because in the banner the keys belong
    // to the text.
    EXPECT_EQ(seen, (QStringList{u"key:32/0"_qs, commandSeen(Operation::TogglePause), u"key:37/0"_qs,
                                 commandSeen(Operation::SeekBy, -5), u"key:39/0"_qs, commandSeen(Operation::SeekBy, 5),
                                 u"key:0/0"_qs, commandSeen(Operation::TogglePause), u"key:32/0"_qs, u"key:37/0"_qs}));
}

// The program as main() makes it answers the import and shell commands with
// the real dialogs.
TEST(Wiring, RealImportAndShellServicesAnswerTheirCommands)
{
    // Built without arguments, unlike a Composition that is given an import and a shell, so the
    // program's own services answer.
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
    // Set up anew for the second dialog, after the first trigger has returned and before the next
    // one blocks.
    test::whenModalShown([&](QWidget* modal) {
        if (qobject_cast<QFileDialog*>(modal))
            seen << modal->windowTitle();
        test::dismiss(modal);
    });
    program.form().menuAction(u"add")->trigger();
    // The comparison below takes its texts from the class itself and would follow any change
    // there, so the title is pinned here by its literal text.
    EXPECT_EQ(DesktopShellServices::aboutTitle(), u"KinoruなAbout"_qs);
    EXPECT_EQ(seen, QStringList({DesktopShellServices::aboutTitle() + u'|' + DesktopShellServices::aboutText(),
                                 QStringLiteral("ファイルを開く")}));
    // Dismissing the file dialog must leave the playlist empty.
    EXPECT_EQ(program.store().lngFileCount, 0);
}

// A drop from a file manager reaches the import as native paths, byte for byte,
// in the order dropped; what names no local file is counted.
TEST_F(Window, DropOntoTheListHandsOverTheExactPaths)
{
    QMimeData data;
    // One case per line: UTF-8 escapes that decode to 映像, a comment to be ignored, a lone %E9 byte
    // that is not valid UTF-8, a link that is no file, and a file URL whose host localhost still
    // means this machine.
    data.setData(u"text/uri-list"_qs, "file:///media/%E6%98%A0%E5%83%8F/a.mpg\r\n"
                                      "# a comment\r\n"
                                      "file:///media/caf%E9.avi\r\n"
                                      "https://example.org/b.mpg\r\n"
                                      "file://localhost/media/folder\r\n");
    QWidget* viewport = form().List1()->viewport();
    const QPoint at = viewport->rect().center();
    // A drop reaches a widget only after it has accepted the drag, so the enter event is sent and
    // checked first. Both events only point to data, which has to outlive them.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &drop);
    ASSERT_EQ(log.size(), 1);
    // Cuts "AddDroppedItems(" from the front and ")" from the end, then splits at the bars: three
    // paths and, as the fourth part, the number of items that were not local.
    const QStringList paths = log[0].mid(u"AddDroppedItems("_qs.size()).chopped(1).split(u'|');
    ASSERT_EQ(paths.size(), 4);
    EXPECT_EQ(paths[0], u"/media/映像/a.mpg"_qs);
    // Compared as bytes, because the name is not valid UTF-8 and an ordinary string literal could
    // not state it. Had the byte been replaced on the way, the file could no longer be opened.
    EXPECT_EQ(toNativePath(paths[1]), QByteArray("/media/caf\xe9.avi"));
    EXPECT_EQ(paths[2], u"/media/folder"_qs);
    EXPECT_EQ(paths[3], u"1"_qs);  // the https link
}

} // namespace
} // namespace kinoru
