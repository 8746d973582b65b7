// What the player's controls show and hold when the file changes, with real
// libmpv in a real window: a failed file leaves nothing of the file before on
// the bar, and the focus stays where the user put it.
#include "fixtures/PlaybackMedia.h"
#include "common/KinoruError.h"
#include "fixtures/ControlsBarParts.h"
#include "fixtures/PlacedPlayer.h"
#include "fixtures/ScreenGrab.h"
#include "fixtures/TestMedia.h"
#include "playback/MediaPlayerWidget.h"
#include "playback/PlayerControlsBar.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace kinoru {
namespace {

constexpr int kWait = 20000;

// Whether the widget's pixels on the screen show the controls' focus ring.
bool showsFocusRing(const QWidget* widget)
{
    const QImage shot = test::onScreen(widget);
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (std::abs(c.red() - 140) <= 12 && std::abs(c.green() - 180) <= 12 && c.blue() > 235)
                return true;
        }
    return false;
}

class PlayerFileChange : public ::testing::Test {
protected:
    void SetUp() override
    {
        player = test::placePlayer(host);
        host.show();
        host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        parts.find(player->controlsBar());
        ASSERT_TRUE(parts.found());
    }
    // Plays the video until the bar shows its time and its filled position.
    void playUntilTheBarMoves(double seconds = 20)
    {
        player->setFileName(media.video(seconds));
        ASSERT_TRUE(QTest::qWaitFor([&] { return player->engine().position() > 1.0 && parts.position->isEnabled(); }, kWait));
        ASSERT_TRUE(QTest::qWaitFor([&] { return test::sliderFillEnd(test::onScreen(parts.position)) > 0; }, kWait));
    }

    test::PlaybackMedia media;
    QWidget host;
    MediaPlayerWidget* player = nullptr;
    test::ControlsBarParts parts;
};

// The bar of a file that failed, as the screen shows it: no fill, no time.
TEST_F(PlayerFileChange, AFailedFileShowsNoTimeOrPositionOfTheFileBefore)
{
    const QString unknown = QStringLiteral("-:-- / -:--");
    struct Case {
        const char* what;
        std::function<void()> give;
    };
    const QString missing = media.dir() + QStringLiteral("/gone.mpg");
    // Reached by the advance at the end of a file, as the list does it: the
    // failing file was cued behind the one that ended.
    const auto advance = [&] {
        player->setEndOfMediaHandler([&](qint32) {
            player->setFileName(media.corrupt());
            player->play();
        });
        player->cueNext(media.corrupt());
    };
    for (const Case& c : {Case{"undecodable", [&] { player->setFileName(media.corrupt()); }},
                          Case{"missing", [&] { EXPECT_THROW(player->setFileName(missing), KinoruError); }},
                          Case{"advanced-to", advance},
                          Case{"after-the-end", [&] {
                              EXPECT_TRUE(QTest::qWaitFor([&] { return !parts.position->isEnabled(); }, kWait));
                              player->setFileName(media.corrupt());
                          }},
                          Case{"chosen-while-cued", [&] {
                              player->cueNext(media.corrupt());
                              QTest::qWait(500);
                              player->setFileName(media.corrupt());
                              player->play();
                          }},
                          Case{"opened-and-played", [&] {
                              player->setFileName(media.corrupt());
                              player->play();
                          }},
                          Case{"played-again", [&] {
                              player->setFileName(media.corrupt());
                              EXPECT_TRUE(QTest::qWaitFor([&] { return !player->messageText().isEmpty(); }, kWait));
                              player->play();
                          }},
                          Case{"after-stop", [&] {
                              player->stop();
                              player->setFileName(media.corrupt());
                          }}}) {
        SCOPED_TRACE(c.what);
        playUntilTheBarMoves(std::string_view(c.what).starts_with("a") ? 2.5 : 20);
        ASSERT_NE(parts.shownTime(), unknown);
        c.give();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !player->messageText().isEmpty(); }, kWait));
        player->setEndOfMediaHandler({});
        // Long enough for any late report of the file before to arrive.
        QTest::qWait(1000);
        EXPECT_EQ(parts.shownTime(), unknown);
        EXPECT_FALSE(parts.position->isEnabled());
        const QImage bar = test::onScreen(parts.position);
        bar.save(test::testOutputDir() + QStringLiteral("/failed-file-bar-%1.png").arg(c.what));
        EXPECT_EQ(test::sliderFillEnd(bar), -1);
    }
}

// Disabling the position bar between two files would hand the focus on to the
// mute button, and a Space meant for the bar would mute.
TEST_F(PlayerFileChange, TheFocusStaysOnThePositionBarAcrossAFileChange)
{
    playUntilTheBarMoves();
    QTest::mouseClick(parts.position, Qt::LeftButton, {}, test::pointAlong(parts.position, 0.05));
    ASSERT_TRUE(QTest::qWaitFor([&] { return parts.position->hasFocus(); }, kWait));
    QSignalSpy muted(parts.bar, &PlayerControlsBar::muteToggled);

    player->setFileName(media.avi(20));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !parts.position->isEnabled(); }, kWait));
    EXPECT_FALSE(parts.mute->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return parts.position->isEnabled(); }, kWait));
    EXPECT_TRUE(parts.position->hasFocus()) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    EXPECT_TRUE(QTest::qWaitFor([&] { return showsFocusRing(parts.position); }, kWait));
    EXPECT_FALSE(showsFocusRing(parts.mute));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(muted.count(), 0);
    EXPECT_FALSE(parts.mute->isChecked());
}

} // namespace
} // namespace kinoru
