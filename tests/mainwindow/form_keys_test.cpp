// The real main window under an X server: its keys wherever the focus is
// (menu shortcuts, the list's Delete and Return, Escape) and how it quits.
#include "fixtures/QtGTestPrinters.h"
#include "fixtures/ShownMainWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

namespace kinoru {
namespace {

using test::kTimeoutMs;
using test::Window;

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
    ASSERT_TRUE(test::waitForActive(fullScreen));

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

} // namespace
} // namespace kinoru
