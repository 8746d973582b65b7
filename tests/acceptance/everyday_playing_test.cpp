// Everyday playing in the real window, as a user meets it: the pause (the
// button, Space wherever the focus is but the banner, 再生 going on from it),
// the arrows' seek, the media keys, the wheel over the picture, and full screen
// by a double-click on the picture, made by xdotool and checked on the screen.
#include "fixtures/QtGTestPrinters.h"
#include "fixtures/ScreenGrab.h"
#include "fixtures/TestMedia.h"
#include "mainwindow/Composition.h"
#include "mainwindow/Form1.h"
#include "playback/MediaPlayerWidget.h"
#include "playback/MpvRenderView.h"
#include "playback/PlayerComponent.h"
#include "playback/PlayerControlsBar.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;

constexpr int kTimeoutMs = 30000;
using State = PlaybackEngine::PlaybackState;

class EverydayPlaying : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"一.mpg", "二.mpg"})
            ASSERT_TRUE(test::makeVideo(media.filePath(QString::fromUtf8(name)), 30.0));
        form.resize(760, 520);
        form.move(40, 40);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form, kTimeoutMs));
        for (const char* name : {"一.mpg", "二.mpg"})
            ASSERT_TRUE(app.playlist().ListAdd(media.filePath(QString::fromUtf8(name))));
        app.playlist().ListRefresh();
        QListView* list = form.List1();
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount() == 2; }, kTimeoutMs));
        const QRect line = list->visualRect(list->model()->index(0, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, line.center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return player.engine().position() > 1.0; }, kTimeoutMs)) << player.engine().position();
        ASSERT_EQ(player.engine().state(), State::Playing);
    }

    QAbstractButton* playPause() const { return player.controlsBar()->findChild<QAbstractButton*>(u"playPause"_s); }
    QAbstractSlider* slider(const QString& name) const
    {
        return player.controlsBar()->findChild<QAbstractSlider*>(name);
    }
    QImage picture() const { return player.renderView()->grabFramebuffer(); }
    bool becomes(State state) const
    {
        return QTest::qWaitFor([&] { return player.engine().state() == state; }, kTimeoutMs);
    }
    void space(QWidget* focus)
    {
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Space);
    }
    // The picture's and the position's standing still (or not) over half a second.
    void expectHeld(bool held)
    {
        QTest::qWait(250);  // the frame under way when the pause came is shown
        const double before = player.engine().position();
        const QImage first = picture();
        QTest::qWait(500);
        if (held) {
            EXPECT_NEAR(player.engine().position(), before, 0.02);
            EXPECT_EQ(picture(), first);
        } else {
            EXPECT_GT(player.engine().position(), before + 0.2);
            EXPECT_NE(picture(), first);
        }
    }
    bool xdotool(const QStringList& args)
    {
        return QProcess::execute(u"xdotool"_s, args) == 0;
    }

    QTemporaryDir media;
    Composition app;
    Form1& form = app.form();
    MediaPlayerWidget& player = form.MediaPlayer1();
};

TEST_F(EverydayPlaying, SpaceAndTheButtonPauseWhereverTheFocusIsButTheBanner)
{
    QAbstractButton* button = playPause();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->accessibleName(), u"一時停止"_s);
    expectHeld(false);

    // Space in the list pauses: picture and position hold.
    space(form.List1());
    ASSERT_TRUE(becomes(State::Paused));
    EXPECT_EQ(button->accessibleName(), u"再生"_s);
    expectHeld(true);
    const double heldAt = player.engine().position();

    // Space on the position bar goes on from there.
    space(slider(u"position"_s));
    ASSERT_TRUE(becomes(State::Playing));
    EXPECT_EQ(button->accessibleName(), u"一時停止"_s);
    EXPECT_GE(player.engine().position(), heldAt - 0.05);
    EXPECT_LT(player.engine().position(), heldAt + 1.0);
    expectHeld(false);

    // In the banner, Space is typed: the file plays on.
    QLineEdit* banner = form.Text1();
    banner->clear();
    space(banner);
    EXPECT_EQ(banner->text(), u" "_s);
    QTest::qWait(200);
    EXPECT_EQ(player.engine().state(), State::Playing);

    // The button pauses; the toolbar's 再生 goes on from the pause; 停止 rewinds.
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(becomes(State::Paused));
    const double pausedAt = player.engine().position();
    app.dispatcher().Toolbar2_ButtonClick(u"再生"_s);
    ASSERT_TRUE(becomes(State::Playing));
    EXPECT_GE(player.engine().position(), pausedAt - 0.05);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(becomes(State::Paused));
    app.dispatcher().Toolbar2_ButtonClick(u"停止"_s);
    ASSERT_TRUE(becomes(State::Stopped));
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.engine().position() >= 0 && player.engine().position() < 0.2; }, kTimeoutMs))
        << player.engine().position();
    EXPECT_EQ(button->accessibleName(), u"再生"_s);
    // From stopped, Space plays.
    space(form.List1());
    ASSERT_TRUE(becomes(State::Playing));
}

TEST_F(EverydayPlaying, ArrowsSeekFiveSecondsExceptInTheBanner)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.engine().position() > 6.0; }, kTimeoutMs));
    space(form.List1());
    ASSERT_TRUE(becomes(State::Paused));
    QTest::qWait(250);
    const double start = player.engine().position();
    QTest::keyClick(form.List1(), Qt::Key_Left);
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(player.engine().position() - (start - 5)) < 0.3; }, kTimeoutMs))
        << start << " " << player.engine().position();
    QTest::qWait(300);
    // Two presses in quick succession add up.
    const double back = player.engine().position();
    QTest::keyClick(form.List1(), Qt::Key_Right);
    QTest::keyClick(form.List1(), Qt::Key_Right);
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(player.engine().position() - (back + 10)) < 0.3; }, kTimeoutMs))
        << back << " " << player.engine().position();
    // The banner keeps its arrows for its cursor.
    QLineEdit* banner = form.Text1();
    banner->setText(u"abc"_s);
    banner->setFocus();
    banner->setCursorPosition(3);
    QTest::qWait(500);  // the seek before settles
    const double before = player.engine().position();
    QTest::keyClick(banner, Qt::Key_Left);
    EXPECT_EQ(banner->cursorPosition(), 2);
    QTest::qWait(300);
    EXPECT_NEAR(player.engine().position(), before, 0.05);
    // The volume keeps its arrows for its own steps.
    QAbstractSlider* volume = slider(u"volume"_s);
    volume->setFocus();
    QTest::keyClick(volume, Qt::Key_Left);
    EXPECT_EQ(volume->value(), 95);
    QTest::qWait(300);
    EXPECT_NEAR(player.engine().position(), before, 0.05);
    // Paused all along: the seeks did not start it.
    EXPECT_EQ(player.engine().state(), State::Paused);
}

TEST_F(EverydayPlaying, MediaKeysAndTheWheelAct)
{
    form.List1()->setFocus();
    ASSERT_TRUE(xdotool({u"key"_s, u"XF86AudioPause"_s}));
    ASSERT_TRUE(becomes(State::Paused));
    ASSERT_TRUE(xdotool({u"key"_s, u"XF86AudioPause"_s}));  // a pause again leaves it paused
    QTest::qWait(200);
    EXPECT_EQ(player.engine().state(), State::Paused);
    ASSERT_TRUE(xdotool({u"key"_s, u"XF86AudioPlay"_s}));
    ASSERT_TRUE(becomes(State::Playing));
    ASSERT_TRUE(xdotool({u"key"_s, u"XF86AudioNext"_s}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return app.store().lngNowIndex == 2; }, kTimeoutMs));
    ASSERT_TRUE(xdotool({u"key"_s, u"XF86AudioPrev"_s}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return app.store().lngNowIndex == 1; }, kTimeoutMs));
    ASSERT_TRUE(becomes(State::Playing));

    // The wheel over the picture while it plays (stopped, the logo takes its
    // place): down lowers the volume, up raises it again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.renderView()->isVisible(); }, kTimeoutMs));
    QAbstractSlider* volume = slider(u"volume"_s);
    const QPoint centre = player.renderView()->mapToGlobal(player.renderView()->rect().center());
    ASSERT_TRUE(xdotool({u"mousemove"_s, QString::number(centre.x()), QString::number(centre.y())}));
    QTest::qWait(300);
    ASSERT_TRUE(xdotool({u"click"_s, u"--repeat"_s, u"2"_s, u"--delay"_s, u"100"_s, u"5"_s}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return volume->value() == 90; }, kTimeoutMs)) << volume->value();
    ASSERT_TRUE(xdotool({u"click"_s, u"4"_s}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return volume->value() == 95; }, kTimeoutMs)) << volume->value();

    ASSERT_TRUE(xdotool({u"key"_s, u"XF86AudioStop"_s}));
    ASSERT_TRUE(becomes(State::Stopped));
}

TEST_F(EverydayPlaying, DoubleClickOnThePictureEntersFullScreenAndASecondLeaves)
{
    // Chosen from the menu first: 200 %, with its check mark.
    QAction* size200 = form.menuAction(u"size_type", 3);
    size200->trigger();
    ASSERT_EQ(player.displaySize(), kSize200);
    QTest::qWait(300);
    const QRect windowed = form.frameGeometry();
    const QRect screen = form.screen()->geometry();
    ASSERT_NE(form.geometry(), screen);

    const auto doubleClickPicture = [&] {
        const QPoint centre = player.renderView()->mapToGlobal(player.renderView()->rect().center());
        return xdotool({u"mousemove"_s, QString::number(centre.x()), QString::number(centre.y())})
            && xdotool({u"click"_s, u"--repeat"_s, u"2"_s, u"--delay"_s, u"80"_s, u"1"_s});
    };
    ASSERT_TRUE(doubleClickPicture());
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.geometry() == screen; }, kTimeoutMs)) << ::testing::PrintToString(form.geometry());
    EXPECT_EQ(player.displaySize(), kSizeFullScreen);
    EXPECT_TRUE(size200->isChecked());
    QTest::qWait(500);
    // On the screen, the picture (the test pattern, fitted) fills the middle
    // of the screen, and the window's own parts (the list) are gone.
    const QImage shown = test::onScreen(form.screen(), screen);
    const QColor middle = shown.pixelColor(shown.width() / 2, shown.height() / 3);
    EXPECT_GT(middle.red() + middle.green() + middle.blue(), 60) << middle.name().toStdString();
    EXPECT_FALSE(form.List1()->isVisible() && form.List1()->visibleRegion().boundingRect().width() > 0);

    ASSERT_TRUE(doubleClickPicture());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isFullScreen() && form.frameGeometry() == windowed; }, kTimeoutMs))
        << ::testing::PrintToString(form.frameGeometry());
    EXPECT_EQ(player.displaySize(), kSize200);
    EXPECT_TRUE(size200->isChecked());

    // In again, and Escape leaves to 100 %, the window staying open.
    ASSERT_TRUE(doubleClickPicture());
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.geometry() == screen; }, kTimeoutMs));
    QTest::keyClick(form.List1(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isFullScreen(); }, kTimeoutMs));
    EXPECT_EQ(player.displaySize(), kSize100);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(size200->isChecked());
}

} // namespace
} // namespace kinoru
