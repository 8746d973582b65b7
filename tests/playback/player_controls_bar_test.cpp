// The player's own controls in a real window (Xvfb): clicks, drags and keys as
// a user gives them, and what the screen then shows, read from grabs of it.
#include "fixtures/ControlsBarParts.h"
#include "fixtures/ScreenGrab.h"
#include "fixtures/TestMedia.h"
#include "playback/PlayerControlsBar.h"
#include "playback/PlayerSlider.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <map>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;

constexpr int kWait = 10000;

using test::isSliderFill;
using test::onScreen;
using test::sliderFillEnd;

bool hasRed(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 120 && c.blue() < 120)
                return true;
        }
    return false;
}

// Counts the paint events of every widget of the bar, by object name.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& bar)
    {
        bar.installEventFilter(this);
        for (QWidget* child : bar.findChildren<QWidget*>())
            child->installEventFilter(this);
    }
    std::map<QString, int> paints;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints[watched->objectName()];
        return false;
    }
};

// A native window painted red, in the place of the picture's OpenGL window.
// A picture painted opaque on every paint, as libmpv's render view is.
class RedPicture : public QWidget {
public:
    explicit RedPicture(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }
};

// The bar at the bottom of a black picture area, as the player hosts it.
class ControlsBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.resize(640, 240);
        QPalette black = host.palette();
        black.setColor(QPalette::Window, Qt::black);
        host.setPalette(black);
        host.setAutoFillBackground(true);
        bar = new PlayerControlsBar(&host);
        bar->setGeometry(0, host.height() - bar->preferredHeight(), host.width(), bar->preferredHeight());
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        // The tests' waits for what the screen shows start once it shows the window.
        ASSERT_TRUE(test::waitUntilOnScreen(&host));
        parts.find(bar);
        ASSERT_TRUE(parts.found());
    }

    QString shownTime() const { return parts.shownTime(); }
    QPoint at(const QWidget* widget, double share) const { return test::pointAlong(widget, share); }

    QWidget host;
    PlayerControlsBar* bar = nullptr;
    test::ControlsBarParts parts;
    PlayerSlider*& position = parts.position;
    PlayerSlider*& volume = parts.volume;
    QAbstractButton*& mute = parts.mute;
    QLabel*& time = parts.time;
};

TEST_F(ControlsBar, ClickAtThreeQuartersOfTheBarSeeksNearThreeQuartersOfTheFile)
{
    bar->setDuration(200);
    bar->setPosition(0);
    QSignalSpy seeks(bar, &PlayerControlsBar::seekRequested);

    // A file that cannot seek takes no click.
    QTest::mouseClick(position, Qt::LeftButton, {}, at(position, 0.75));
    EXPECT_EQ(seeks.count(), 0);

    bar->setSeekable(true);
    QTest::mouseClick(position, Qt::LeftButton, {}, at(position, 0.75));
    ASSERT_EQ(seeks.count(), 1);
    EXPECT_NEAR(seeks.at(0).at(0).toDouble(), 150.0, 200 * 0.03);
    // The handle stands where the user clicked, the groove filled up to it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(sliderFillEnd(onScreen(position)) - position->width() * 0.75) < 10; },
                                kWait))
        << sliderFillEnd(onScreen(position)) << " of " << position->width();
    onScreen(bar).save(test::testOutputDir() + u"/controls-bar-seek.png"_s);
}

TEST_F(ControlsBar, DragSeeksOnceWhereTheHandleIsLetGoAndIgnoresThePlayerMeanwhile)
{
    bar->setDuration(200);
    bar->setPosition(20);
    bar->setSeekable(true);
    QSignalSpy seeks(bar, &PlayerControlsBar::seekRequested);

    QTest::mousePress(position, Qt::LeftButton, {}, at(position, 0.2));
    QTest::mouseMove(position, at(position, 0.5));
    QTest::mouseMove(position, at(position, 0.9));
    bar->setPosition(21);  // the player goes on playing meanwhile
    EXPECT_EQ(seeks.count(), 0);
    // The handle stays under the mouse, and the time follows the handle.
    QTest::qWait(50);
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(sliderFillEnd(onScreen(position)) - position->width() * 0.9) < 10; },
                                kWait))
        << sliderFillEnd(onScreen(position)) << " of " << position->width();
    EXPECT_TRUE(shownTime().startsWith(u"2:5"_s) || shownTime().startsWith(u"3:0"_s)) << shownTime().toStdString();

    QTest::mouseRelease(position, Qt::LeftButton, {}, at(position, 0.9));
    ASSERT_EQ(seeks.count(), 1);
    const double target = seeks.at(0).at(0).toDouble();
    EXPECT_NEAR(target, 180.0, 200 * 0.03);
    EXPECT_EQ(shownTime(), QStringLiteral("%1:%2 / 3:20").arg(int(target) / 60).arg(int(target) % 60, 2, 10, QChar(u'0')));
}

// A file that stops taking seeks, or goes, while the handle is held ends the
// drag where it is: letting go of the slider had seeked to the held place.
TEST_F(ControlsBar, DragEndsWithoutSeekingWhenTheFileCannotTakeIt)
{
    const std::function<void()> endings[] = {[&] { bar->setSeekable(false); }, [&] { bar->clear(); }};
    for (const auto& ending : endings) {
        bar->setDuration(200);
        bar->setPosition(10);
        bar->setSeekable(true);
        QSignalSpy seeks(bar, &PlayerControlsBar::seekRequested);
        QTest::mousePress(position, Qt::LeftButton, {}, at(position, 0.5));
        ending();
        EXPECT_EQ(seeks.count(), 0);
        // The next file, while the button is still held, shows its own position.
        bar->setDuration(100);
        bar->setPosition(50);
        bar->setSeekable(true);
        EXPECT_EQ(shownTime(), u"0:50 / 1:40"_s);
        QTest::mouseRelease(position, Qt::LeftButton, {}, at(position, 0.6));
        EXPECT_EQ(seeks.count(), 0);
    }
}

TEST_F(ControlsBar, ElapsedAndTotalTimeAsShown)
{
    EXPECT_EQ(shownTime(), u"-:-- / -:--"_s);  // no file yet
    struct Case {
        double duration;
        double position;
        QString shown;
    };
    const Case cases[] = {
        {296, 83.9, u"1:23 / 4:56"_s},
        {3723, 5.2, u"0:00:05 / 1:02:03"_s},      // hours on both sides once the file has them
        {0, 61, u"1:01 / -:--"_s},                // length not known
        {std::nan(""), -0.3, u"0:00 / -:--"_s},   // a cued file's time runs below 0
        {45, 45, u"0:45 / 0:45"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        bar->setDuration(c.duration);
        bar->setPosition(c.position);
        EXPECT_EQ(shownTime(), c.shown);
    }
    bar->clear();
    EXPECT_EQ(shownTime(), u"-:-- / -:--"_s);

    // On the screen: another second draws other pixels.
    bar->setDuration(296);
    bar->setPosition(83);
    QTest::qWait(100);
    const QImage before = onScreen(time);
    bar->setPosition(84);
    EXPECT_TRUE(QTest::qWaitFor([&] { return onScreen(time) != before; }, kWait));
}

// Positions come several times a second while playing: only what changes on
// the screen is drawn again.
TEST_F(ControlsBar, RepaintsOnlyWhatAPositionChangeMovesOnTheScreen)
{
    struct Case {
        double duration, from, to;
        bool handleMoves, secondChanges;
    };
    // 10 s over the bar's width: tens of pixels a second; 10 h: a minute and more a pixel.
    const Case cases[] = {
        {36000, 100.0, 100.4, false, false},
        {36000, 100.4, 101.2, false, true},
        {10, 5.000, 5.001, false, false},
        {10, 5.0, 5.1, true, false},
        {10, 5.9, 6.4, true, true},
    };
    bar->setSeekable(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << ": " << c.from << " to " << c.to);
        bar->setDuration(c.duration);
        bar->setPosition(c.from);
        QTest::qWait(50);
        PaintCounter counter(*bar);
        bar->setPosition(c.to);
        QTest::qWait(50);
        EXPECT_EQ(counter.paints[u"position"_s] > 0, c.handleMoves);
        EXPECT_EQ(counter.paints[u"time"_s] > 0, c.secondChanges);
        EXPECT_EQ(counter.paints[u"volume"_s] + counter.paints[u"mute"_s], 0);
    }
}

TEST_F(ControlsBar, MuteButtonTogglesAndItsPictureShowsIt)
{
    QSignalSpy toggles(bar, &PlayerControlsBar::muteToggled);
    QTest::qWait(100);
    EXPECT_FALSE(hasRed(onScreen(mute)));
    EXPECT_EQ(mute->toolTip(), u"消音"_s);

    QTest::mouseClick(mute, Qt::LeftButton);
    ASSERT_EQ(toggles.count(), 1);
    EXPECT_TRUE(toggles.at(0).at(0).toBool());
    EXPECT_TRUE(QTest::qWaitFor([&] { return hasRed(onScreen(mute)); }, kWait));  // the cross over the loudspeaker
    EXPECT_EQ(mute->toolTip(), u"消音を解除"_s);
    onScreen(bar).save(test::testOutputDir() + u"/controls-bar-muted.png"_s);

    QTest::mouseClick(mute, Qt::LeftButton);
    ASSERT_EQ(toggles.count(), 2);
    EXPECT_FALSE(toggles.at(1).at(0).toBool());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !hasRed(onScreen(mute)); }, kWait));

    // The player's own state is shown, and not reported back as the user's.
    bar->setMuted(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return hasRed(onScreen(mute)); }, kWait));
    EXPECT_EQ(toggles.count(), 2);
}

TEST_F(ControlsBar, VolumeFollowsKeysAndClicks)
{
    bar->setVolume(50);
    QSignalSpy changes(bar, &PlayerControlsBar::volumeChanged);
    struct Step {
        Qt::Key key;
        int volume;  // -1: nothing changes
    };
    const Step steps[] = {{Qt::Key_Right, 55}, {Qt::Key_Left, 50}, {Qt::Key_PageUp, 70},
                          {Qt::Key_End, 100},  {Qt::Key_Right, -1}, {Qt::Key_Home, 0}};
    int expected = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.volume);
        QTest::keyClick(volume, step.key);
        if (step.volume >= 0) {
            ++expected;
            ASSERT_EQ(changes.count(), expected);
            EXPECT_EQ(changes.last().at(0).toInt(), step.volume);
        }
        EXPECT_EQ(changes.count(), expected);
    }
    // At 0 nothing of the groove is filled; a click at its middle fills half of it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sliderFillEnd(onScreen(volume)) < 0; }, kWait));
    QTest::mouseClick(volume, Qt::LeftButton, {}, at(volume, 0.5));
    ASSERT_EQ(changes.count(), expected + 1);
    EXPECT_NEAR(changes.last().at(0).toInt(), 50, 5);
    // (The handle covers the last few pixels of the fill.)
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(sliderFillEnd(onScreen(volume)) - volume->width() / 2) < 10; }, kWait))
        << sliderFillEnd(onScreen(volume)) << " of " << volume->width();

    // A volume set by the player is not reported back; values outside 0 to 100 are brought in.
    bar->setVolume(130);
    EXPECT_EQ(changes.count(), expected + 1);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(volume)->valueInterface()->currentValue().toInt(), 100);
}

TEST_F(ControlsBar, EveryControlIsNamedInJapanese)
{
    struct Control {
        QWidget* widget;
        QAccessible::Role role;
        QString name;
    };
    const Control controls[] = {
        {position, QAccessible::Slider, u"再生位置"_s},
        {volume, QAccessible::Slider, u"音量"_s},
        {mute, QAccessible::CheckBox, u"消音"_s},
        {time, QAccessible::StaticText, u"-:-- / -:--"_s},
    };
    QAccessibleInterface* barFace = QAccessible::queryAccessibleInterface(bar);
    ASSERT_NE(barFace, nullptr);
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name.toStdString());
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(c.widget);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), c.role);
        EXPECT_EQ(iface->text(QAccessible::Name), c.name);
        EXPECT_GE(barFace->indexOfChild(iface), 0);
        EXPECT_FALSE(c.widget->toolTip().isEmpty());
    }
    // The mute button tells whether the sound is off.
    QAccessibleInterface* muteFace = QAccessible::queryAccessibleInterface(mute);
    EXPECT_TRUE(muteFace->state().checkable);
    EXPECT_FALSE(muteFace->state().checked);
    bar->setMuted(true);
    EXPECT_TRUE(muteFace->state().checked);
}

// In full screen the host lays the bar over the bottom of the picture: the bar
// must stand above it, not under it.
TEST_F(ControlsBar, StandsAboveThePictureWhenLaidOverIt)
{
    auto* picture = new RedPicture(&host);
    picture->setGeometry(host.rect());
    picture->show();
    bar->raise();
    bar->setSeekable(true);
    bar->setDuration(100);
    bar->setPosition(50);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasRed(onScreen(&host)); }, kWait));
    QTest::qWait(100);
    const QImage shot = onScreen(bar);
    shot.save(test::testOutputDir() + u"/controls-bar-overlaid.png"_s);
    EXPECT_FALSE(hasRed(shot));
    EXPECT_GT(sliderFillEnd(onScreen(position)), position->width() / 3);
}

} // namespace
} // namespace kinoru
