// The player's own controls wired into the component, with real libmpv in a real
// window (Xvfb, Mesa): clicks on the bar reach libmpv, and what the screen shows
// is read from grabs of it. The pointer is moved through the X server, as a
// user's mouse moves it.
#include "fixtures/PlaybackMedia.h"
#include "fixtures/ControlsBarParts.h"
#include "fixtures/PlacedPlayer.h"
#include "fixtures/ScreenGrab.h"
#include "fixtures/TestMedia.h"
#include "playback/MediaPlayerWidget.h"
#include "engine/MpvApi.h"
#include "engine/MpvNames.h"
#include "playback/MpvRenderView.h"
#include "playback/PlayerControlsBar.h"
#include "playback/PlayerSlider.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCursor>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <cmath>
#include <string>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;

constexpr int kLongWait = 30000;
const QRect kPlayerRect = test::kPlacedPlayerRect;

using test::barAlongBottom;
using test::barShare;
using test::onScreen;
using test::sliderFillEnd;

// The bounding box of the bright pixels within the top `height` rows.
QRect brightArea(const QImage& frame, int height)
{
    int left = frame.width(), top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (qGray(frame.pixel(x, y)) > 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

class MediaPlayerControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        player = test::placePlayer(host);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        parts.find(player->controlsBar());
        ASSERT_TRUE(parts.found());
    }

    bool waitFor(const std::function<bool()>& condition, int timeout = kLongWait)
    {
        return QTest::qWaitFor(condition, timeout);
    }

    double doubleProperty(const char* name) const
    {
        double value = -1;
        mpvApi().get_property(player->engine().handle(), name, MPV_FORMAT_DOUBLE, &value);
        return value;
    }
    bool flagProperty(const char* name) const
    {
        int value = -1;
        mpvApi().get_property(player->engine().handle(), name, MPV_FORMAT_FLAG, &value);
        return value == 1;
    }
    QString shownTime() const { return parts.shownTime(); }
    QPoint at(const QWidget* widget, double share) const { return test::pointAlong(widget, share); }

    test::PlaybackMedia media;
    QWidget host;
    MediaPlayerWidget* player = nullptr;
    test::ControlsBarParts parts;
    PlayerControlsBar*& bar = parts.bar;
    PlayerSlider*& position = parts.position;
    PlayerSlider*& volume = parts.volume;
    QAbstractButton*& mute = parts.mute;
    QLabel*& time = parts.time;
};

TEST_F(MediaPlayerControls, BarStandsBelowThePictureWhichKeepsItsSizeCentredAbove)
{
    player->setFileName(media.whiteCard(30));
    ASSERT_TRUE(waitFor([&] { return player->engine().isVideoShown(); }));
    const int barHeight = bar->preferredHeight();
    const int pictureHeight = kPlayerRect.height() - barHeight;
    // 100 %: 320x240 source pixels, centred in the area above the bar.
    QImage shot;
    QRect area;
    EXPECT_TRUE(waitFor([&] {
        shot = onScreen(player);
        area = brightArea(shot, pictureHeight);
        return std::abs(area.width() - 320) <= 2 && std::abs(area.height() - 240) <= 2 && barAlongBottom(shot, barHeight);
    }, 10000)) << area.width() << "x" << area.height() << " at " << area.center().x() << "," << area.center().y();
    EXPECT_LE(std::abs(area.center().x() - kPlayerRect.width() / 2), 2);
    EXPECT_LE(std::abs(area.center().y() - pictureHeight / 2), 2);
    // Nothing of the bar above its place: the rows just above it are the black picture area.
    EXPECT_LT(barShare(shot, pictureHeight - 3), 0.1);
    shot.save(test::testOutputDir() + u"/player-controls-100.png"_s);
}

TEST_F(MediaPlayerControls, ClickOnThePositionBarSeeksAndTheBarFollowsThePlay)
{
    EXPECT_EQ(shownTime(), u"-:-- / -:--"_s);
    player->setFileName(media.video(20));
    ASSERT_TRUE(waitFor([&] { return player->engine().position() > 0.3 && position->isEnabled() && position->maximum() > 0; }));
    EXPECT_TRUE(shownTime().endsWith(u" / 0:20"_s)) << shownTime().toStdString();

    QTest::mouseClick(position, Qt::LeftButton, {}, at(position, 0.75));
    ASSERT_TRUE(waitFor([&] { return player->engine().position() >= 14.0; }, 10000)) << player->engine().position();
    // The handle stands where the file was while the bar was grabbed, and goes
    // on with it. The play moves on meanwhile (about 25 px a second here); the
    // bar draws a new position a few times a second, and its fill stops short
    // of the handle's centre by up to the handle's width.
    const auto placeOf = [&](double seconds) { return position->width() * seconds / 20.0; };
    int drawn = -1;
    double from = -1, to = -1;
    const auto standsWhereTheFileIs = [&] {
        from = player->engine().position();
        drawn = sliderFillEnd(onScreen(position));
        to = player->engine().position();
        return from >= 14.0 && drawn >= placeOf(from - 0.5) - 14 && drawn <= placeOf(to) + 5;
    };
    const auto drawnAndPlayed = [&] {
        return std::to_string(drawn) + " of " + std::to_string(position->width()) + " px while the file went from "
               + std::to_string(from) + " s to " + std::to_string(to) + " s";
    };
    EXPECT_TRUE(waitFor(standsWhereTheFileIs, 10000)) << drawnAndPlayed();
    // The time follows with the player's next report.
    EXPECT_TRUE(waitFor([&] { return shownTime().startsWith(u"0:1"_s); }, 10000)) << shownTime().toStdString();
    const int before = drawn;
    EXPECT_TRUE(waitFor([&] { return standsWhereTheFileIs() && drawn >= before + 10; }, 10000)) << drawnAndPlayed();

    // Closed: no position, no length, no seeking.
    player->close();
    EXPECT_EQ(shownTime(), u"-:-- / -:--"_s);
    EXPECT_FALSE(position->isEnabled());
}

TEST_F(MediaPlayerControls, VolumeAndMuteReachLibmpvAndLastAcrossFiles)
{
    // Chosen before the first file: libmpv starts with it.
    QTest::mouseClick(volume, Qt::LeftButton, {}, at(volume, 0.3));
    const int chosen = volume->value();
    ASSERT_GT(chosen, 10);
    ASSERT_LT(chosen, 50);
    player->setFileName(media.wav(5));
    ASSERT_NE(player->engine().handle(), nullptr);
    EXPECT_TRUE(waitFor([&] { return std::lround(doubleProperty(mpv::kVolume)) == chosen; }, 10000))
        << doubleProperty(mpv::kVolume);
    EXPECT_FALSE(flagProperty(mpv::kMute));

    QTest::mouseClick(mute, Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return flagProperty(mpv::kMute); }, 10000));
    QTest::mouseClick(volume, Qt::LeftButton, {}, at(volume, 0.8));
    const int louder = volume->value();
    ASSERT_GT(louder, 60);
    EXPECT_TRUE(waitFor([&] { return std::lround(doubleProperty(mpv::kVolume)) == louder; }, 10000));

    // The next file plays as loud, and as muted.
    player->setFileName(media.mp3(3));
    ASSERT_TRUE(waitFor([&] { return player->engine().position() > 0.2; }));
    EXPECT_EQ(std::lround(doubleProperty(mpv::kVolume)), louder);
    EXPECT_TRUE(flagProperty(mpv::kMute));
    EXPECT_TRUE(mute->isChecked());
    QTest::mouseClick(mute, Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return !flagProperty(mpv::kMute); }, 10000));
}

TEST_F(MediaPlayerControls, FullScreenShowsTheBarOnlyWhileThePointerMoves)
{
    player->setFileName(media.whiteCard(30));
    ASSERT_TRUE(waitFor([&] { return player->engine().isVideoShown(); }));
    const int barHeight = bar->preferredHeight();
    QScreen* screen = host.screen();
    const QRect whole = screen->geometry();
    const QRect bottom(whole.left(), whole.bottom() - barHeight + 1, whole.width(), barHeight);
    QCursor::setPos(whole.center());
    QTest::qWait(100);

    player->setDisplaySize(kSizeFullScreen);
    MpvRenderView* view = player->renderView();
    ASSERT_TRUE(waitFor([&] { return QRect(view->mapToGlobal(QPoint(0, 0)), view->size()) == whole; }));
    // Entered without a movement: the picture alone, the bar out of sight.
    QTest::qWait(500);
    EXPECT_FALSE(barAlongBottom(onScreen(screen, bottom), barHeight));

    // The pointer moves over the picture: the bar comes, over the picture's bottom.
    QCursor::setPos(whole.center() + QPoint(40, 30));
    EXPECT_TRUE(waitFor([&] { return barAlongBottom(onScreen(screen, bottom), barHeight); }, 5000));
    onScreen(screen, whole).scaled(whole.size() / 4).save(test::testOutputDir() + u"/player-controls-fullscreen.png"_s);
    // It goes again once the pointer has rested for a while, and stays away.
    EXPECT_TRUE(waitFor([&] { return !barAlongBottom(onScreen(screen, bottom), barHeight); }, 5000));
    QTest::qWait(1000);
    EXPECT_FALSE(barAlongBottom(onScreen(screen, bottom), barHeight));

    // A pointer resting on the bar keeps it.
    QCursor::setPos(bottom.center());
    EXPECT_TRUE(waitFor([&] { return barAlongBottom(onScreen(screen, bottom), barHeight); }, 5000));
    QTest::qWait(3000);
    EXPECT_TRUE(barAlongBottom(onScreen(screen, bottom), barHeight));

    // Back in the window, the bar stands below the picture again.
    player->setDisplaySize(kSize100);
    QCursor::setPos(whole.center());
    EXPECT_TRUE(waitFor([&] { return barAlongBottom(onScreen(player), barHeight); }, 5000));
    EXPECT_EQ(bar->geometry(), QRect(0, kPlayerRect.height() - barHeight, kPlayerRect.width(), barHeight));
}

} // namespace
} // namespace kinoru
