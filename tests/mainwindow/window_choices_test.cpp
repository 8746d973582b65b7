// The real main window under an X server, for what a user reaches for besides
// its menus: drops anywhere in the window (the picture included, in a window
// and in full screen), the picture's own menu on a right-click, and the keys
// of the speed, which the banner keeps for typing.
#include "fixtures/QtGTestPrinters.h"
#include "fixtures/ShownMainWindow.h"
#include "playback/PictureMenu.h"
#include "engine/PlaybackSpeeds.h"
#include "playback/PlayerControlsBar.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QTemporaryDir>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;

using test::kTimeoutMs;

// The program as main() makes it, shown, with recording import and shell services.
class WindowChoices : public test::Window {
protected:
    MediaPlayerWidget& player() { return form().MediaPlayer1(); }

    // A file manager's drag of one file, entering over the widget's middle and
    // dropped there, as the window system hands it to the window.
    bool dropOnto(QWidget* widget)
    {
        QMimeData data;
        data.setData(u"text/uri-list"_s, "file:///media/%E6%98%A0%E5%83%8F/a.mkv\r\n");
        QWindow* window = form().windowHandle();
        const QPoint at = window->mapFromGlobal(widget->mapToGlobal(widget->rect().center()));
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window, &move);
        if (!move.isAccepted())
            return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window, &drop);
        return true;
    }

    // Right-clicks the middle of the picture (where the logo stands while no
    // video shows) and, once its menu is open, runs choose on it.
    void rightClickPicture(const std::function<void(QMenu&)>& choose)
    {
        bool opened = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QMenu* menu = player().pictureMenu()->openMenu(); menu && menu->isVisible()) {
                poll.stop();
                opened = true;
                choose(*menu);
                menu->close();
            }
        });
        poll.start();
        // Through the window, as the window system hands a click over, so that
        // it becomes the context-menu request of whatever stands there.
        QWindow* window = form().windowHandle();
        const QPoint at = window->mapFromGlobal(player().mapToGlobal(QRect(QPoint(0, 0), player().pictureAreaSize()).center()));
        QTest::mouseClick(window, Qt::RightButton, {}, at);
        EXPECT_TRUE(QTest::qWaitFor([&] { return opened; }, kTimeoutMs));
        QTest::qWait(50);
    }

};

// A white picture of that size, 20 s long.
QString whiteVideo(const QTemporaryDir& dir, QSize size)
{
    const QString path = dir.filePath(u"white-%1x%2.mpg"_s.arg(size.width()).arg(size.height()));
    const QString source = u"color=c=white:s=%1x%2:r=25:d=20"_s.arg(size.width()).arg(size.height());
    return test::runFfmpeg({"-f", "lavfi", "-i", source, "-c:v", "mpeg1video", "-q:v", "2", "-f", "mpeg", path})
        ? path : QString();
}

// The bounding box of the image's white pixels.
QRect whiteArea(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > 200)
                box |= QRect(x, y, 1, 1);
    return box;
}

QAction* entry(const QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

TEST_F(WindowChoices, DropsAnywhereInTheWindowReachTheImport)
{
    const QString dropped = u"AddDroppedItems(/media/映像/a.mkv|0)"_s;
    const struct {
        const char* what;
        QWidget* widget;
    } targets[] = {
        {"the picture", &player()},
        {"the banner", form().Text1()},
        {"the status bar", form().StatusBar1()},
        {"the lower toolbar", form().Toolbar2()},
    };
    for (const auto& target : targets) {
        log.clear();
        EXPECT_TRUE(dropOnto(target.widget)) << target.what;
        EXPECT_EQ(log, QStringList{dropped}) << target.what;
    }
    // In full screen the picture fills the window, and takes drops as well.
    player().setDisplaySize(kSizeFullScreen);
    QTest::qWait(200);
    log.clear();
    EXPECT_TRUE(dropOnto(player().window()->childAt(player().window()->rect().center())));
    EXPECT_EQ(log, QStringList{dropped});
    player().setDisplaySize(kSize100);
}

TEST_F(WindowChoices, RightClickOnThePictureOpensItsMenuInAWindowAndInFullScreen)
{
    QStringList shown;
    rightClickPicture([&](QMenu& menu) {
        for (QAction* action : menu.actions())
            shown << action->text();
        entry(menu, u"全画面表示"_s)->trigger();
    });
    EXPECT_EQ(shown, (QStringList{u"音声トラック"_s, u"字幕"_s, u"再生速度"_s, u"全画面表示"_s}));
    EXPECT_EQ(player().displaySize(), kSizeFullScreen);
    // The size menu's check mark stays where it was, as for the double-click.
    EXPECT_TRUE(form().menuAction(u"size_type", 2)->isChecked());

    bool checked = false;
    rightClickPicture([&](QMenu& menu) {
        QAction* fullScreen = entry(menu, u"全画面表示"_s);
        checked = fullScreen->isChecked();
        QMenu* speeds = entry(menu, u"再生速度"_s)->menu();
        QStringList offered;
        for (QAction* speed : speeds->actions())
            offered << speed->text() + (speed->isChecked() ? u"✓"_s : QString());
        EXPECT_EQ(offered, (QStringList{u"0.5×"_s, u"0.75×"_s, u"1×✓"_s, u"1.25×"_s, u"1.5×"_s, u"2×"_s}));
        entry(*speeds, u"1.5×"_s)->trigger();
    });
    EXPECT_TRUE(checked);
    EXPECT_DOUBLE_EQ(player().engine().speed(), 1.5);
    EXPECT_EQ(player().feedbackText(), u"再生速度: 1.5×"_s);
    rightClickPicture([&](QMenu& menu) { entry(menu, u"全画面表示"_s)->trigger(); });
    EXPECT_EQ(player().displaySize(), kSize100);
}

TEST_F(WindowChoices, SpeedKeysActButTheBannerKeepsThemForTyping)
{
    // Each key as the keyboard gives it: on Wayland Qt takes the window as
    // active only once the compositor hands it the keyboard (here at a click on
    // the status bar), and the keys then come through the compositor's seat.
    if (test::onWayland()) {
        QWidget* statusBar = form().StatusBar1();
        // Found on the output once the window has been drawn there.
        ASSERT_TRUE(QTest::qWaitFor([&] { return test::movePointerTo(statusBar, statusBar->rect().center()); },
                                    kTimeoutMs));
        ASSERT_TRUE(test::xdotoolOnHostServer({u"click"_s, u"1"_s}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return form().isActiveWindow(); }, kTimeoutMs));
    }
    const auto press = [&](Qt::Key key, const char* keysym, Qt::KeyboardModifiers modifiers = {}) {
        if (test::onWayland())
            EXPECT_TRUE(test::xdotoolOnHostServer({u"key"_s, QString::fromLatin1(keysym)})) << keysym;
        else
            QTest::keyClick(form().windowHandle(), key, modifiers);
    };
    const auto speedBecomes = [&](double speed) {
        return QTest::qWaitFor([&] { return player().engine().speed() == speed; }, kTimeoutMs);
    };
    form().List1()->setFocus();
    press(Qt::Key_BracketRight, "bracketright");
    EXPECT_TRUE(speedBecomes(1.25)) << player().engine().speed();
    EXPECT_EQ(player().feedbackText(), u"再生速度: 1.25×"_s);
    press(Qt::Key_BracketRight, "bracketright");
    EXPECT_TRUE(speedBecomes(1.5)) << player().engine().speed();
    press(Qt::Key_Backspace, "BackSpace");
    EXPECT_TRUE(speedBecomes(kNormalSpeed)) << player().engine().speed();
    press(Qt::Key_BracketLeft, "bracketleft");
    EXPECT_TRUE(speedBecomes(0.75)) << player().engine().speed();
    // With Ctrl held it is not the speed's: the plain key after it steps from 0.75.
    press(Qt::Key_BracketRight, "ctrl+bracketright", Qt::ControlModifier);
    press(Qt::Key_BracketRight, "bracketright");
    EXPECT_TRUE(speedBecomes(kNormalSpeed)) << player().engine().speed();
    EXPECT_FALSE(QTest::qWaitFor([&] { return player().engine().speed() != kNormalSpeed; }, 300));

    QLineEdit* banner = form().Text1();
    banner->setFocus();
    banner->setText(u"ab"_s);
    banner->setCursorPosition(2);
    press(Qt::Key_BracketRight, "bracketright");
    press(Qt::Key_Backspace, "BackSpace");
    press(Qt::Key_A, "a");
    EXPECT_TRUE(QTest::qWaitFor([&] { return banner->text() == u"aba"_s; }, kTimeoutMs)) << banner->text().toStdString();
    EXPECT_DOUBLE_EQ(player().engine().speed(), kNormalSpeed);
}

TEST_F(WindowChoices, AChosenSizeShowsThePictureAtThatSize)
{
    QTemporaryDir media;
    const QString small = whiteVideo(media, {320, 240});
    const QString large = whiteVideo(media, {1280, 720});
    ASSERT_FALSE(small.isEmpty());
    ASSERT_FALSE(large.isEmpty());
    // Where the screen shows the player (on Wayland, found there by the window's content).
    const auto picture = [&] { return test::onScreen(&player()).copy(QRect(QPoint(0, 0), player().pictureAreaSize())); };
    // The picture's white area on the screen, once it has the size looked for.
    // On Wayland a window that reaches past the output's edge, where the
    // compositor placed it, is not found there: then the picture's area, as
    // the compositor sized the window, is what is checked.
    const auto shows = [&](QSize expected) {
        QRect white;
        const bool shown = QTest::qWaitFor([&] {
            const QImage shot = picture();
            if (shot.isNull() && test::onWayland()) {
                const QSize area = player().pictureAreaSize();
                return area.height() == expected.height() && area.width() >= expected.width();
            }
            white = whiteArea(shot);
            return std::abs(white.width() - expected.width()) <= 2 && std::abs(white.height() - expected.height()) <= 2;
        }, kTimeoutMs);
        if (!shown)
            ADD_FAILURE() << white.width() << "x" << white.height() << " for " << expected.width() << "x"
                          << expected.height();
        return shown;
    };

    // Opened while 100 % is in force, as it is at start.
    player().setFileName(small);
    ASSERT_TRUE(QTest::qWaitFor([&] { return player().engine().isVideoShown(); }, kTimeoutMs));
    EXPECT_TRUE(shows({320, 240}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return player().pictureAreaSize().height() == 240; }, kTimeoutMs))
        << player().pictureAreaSize().height();
    // Chosen from the menu: the window grows and shrinks with it.
    form().menuAction(u"size_type", 3)->trigger();
    EXPECT_TRUE(shows({640, 480}));
    EXPECT_EQ(player().pictureAreaSize(), QSize(640, 480));
    form().menuAction(u"size_type", 1)->trigger();
    EXPECT_TRUE(shows({160, 120}));
    EXPECT_EQ(player().pictureAreaSize().height(), 120);
    // Never so narrow that the controls bar gives up more than its volume and total time.
    EXPECT_GE(player().pictureAreaSize().width(), player().controlsBar()->leastWidth());

    // A picture larger than the screen's free area: the window takes no more
    // than that area, and the picture is shrunk to fit it as before.
    form().menuAction(u"size_type", 3)->trigger();
    player().setFileName(large);
    const QRect free = form().screen()->availableGeometry();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return player().engine().isVideoShown() && form().frameGeometry().width() >= free.width() - 2;
    }, kTimeoutMs)) << form().frameGeometry().width();
    EXPECT_LE(form().frameGeometry().width(), free.width());
    EXPECT_LE(form().frameGeometry().height(), free.height());
    const QSize fitted = QSize(1280, 720).scaled(player().pictureAreaSize(), Qt::KeepAspectRatio);
    // On Wayland a window as large as the output may reach past its edge where
    // the compositor places it, and is then not found there: the sizes above
    // are what is checked.
    if (!test::onWayland()) {
        EXPECT_TRUE(shows(fitted));
        picture().save(test::testOutputDir() + u"/chosen-size-larger-than-the-screen.png"_s);
    }
}

TEST_F(WindowChoices, TheSplitterLeavesThePlayerRoomForItsBar)
{
    QLabel* splitter = form().Label1();
    const int least = player().controlsBar()->leastWidth();
    QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(0, 20));
    // Far to the right, past where the player would keep its bar's least width.
    for (int step = 0; step < 60; ++step)
        QTest::mouseMove(splitter, QPoint(40, 20));
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(0, 20));
    EXPECT_GE(player().width(), least - 1);
    EXPECT_LT(player().width(), least + 40);  // it did move as far as that
    EXPECT_TRUE(player().controlsBar()->findChild<QWidget*>(u"mute"_s)->isVisible());
}

} // namespace
} // namespace kinoru
