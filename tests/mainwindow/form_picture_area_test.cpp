// The real main window under an X server: what the player's area shows, the
// logo, a failed file's message and the controls bar, in the window and in
// full screen.
#include "fixtures/PixelDiff.h"
#include "fixtures/QtGTestPrinters.h"
#include "fixtures/ShownMainWindow.h"
#include "mainwindow/Pictures.h"
#include "playback/PlayerControlsBar.h"

#include <QAccessible>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <gtest/gtest.h>

namespace kinoru {
namespace {

using test::clickToolbar2;
using test::grabClient;
using test::kTimeoutMs;
using test::Window;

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

// The share of a drawing's lit pixels (those not near black: the logo's
// lettering and stars) that the shot shows unchanged at the same place.
double litPixelsShown(const QImage& shot, const QImage& drawing)
{
    int lit = 0;
    int same = 0;
    for (int y = 0; y < drawing.height(); ++y) {
        for (int x = 0; x < drawing.width(); ++x) {
            const QRgb want = drawing.pixel(x, y);
            if (qGray(want) < 40)
                continue;
            ++lit;
            same += shot.pixel(x, y) == want;
        }
    }
    return lit ? double(same) / lit : 0;
}

// The share of the logo's lettering and stars that a screenshot of the client
// area shows as drawn, where the player's area shows the logo.
double logoShown(Form1& form, const QImage& shot)
{
    const QRect logo = form.Picture1()->geometry().intersected(form.MediaPlayer1().geometry());
    const QImage picture = logoPicture().toImage().convertToFormat(QImage::Format_RGB32);
    return litPixelsShown(shot.copy(logo), picture.copy(logo.translated(-form.Picture1()->pos())));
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
        EXPECT_LT(test::differingPixels(onScreen, drawn), drawn.width() * drawn.height() / 100);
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.engine().position() > 0.3; }, kTimeoutMs));
    EXPECT_GT(logoShown(form(), grabClient(form(), u"sound-first.png"_qs)), 0.99);

    // A video covers the logo with its picture; the automatic advance goes on to the sound.
    clickToolbar2(form(), u"次のファイル"_qs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.engine().isVideoShown() && player.engine().position() > 0.3; }, kTimeoutMs));
    EXPECT_LT(logoShown(form(), grabClient(form(), u"sound-video.png"_qs)), 0.5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.store().lngNowIndex == 3 && player.engine().position() > 0.3; },
                                kTimeoutMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return logoShown(form(), grabClient(form(), u"sound-after-video.png"_qs)) > 0.99; },
                                5000));
    program.playback().MediaClose();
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.engine().position() > 0.3; }, kTimeoutMs));

    const QImage picture = logoPicture().toImage().convertToFormat(QImage::Format_RGB32);
    // The share of the logo's lit pixels that the screen shows centred on it.
    const auto centredLogoShown = [&](const QString& name) {
        QTest::qWait(200);
        const QRect screen = form().screen()->geometry();
        QRect logo(QPoint(), picture.size());
        logo.moveCenter(screen.center());
        const QImage shot = test::onScreen(form().screen(), logo);
        shot.save(QDir(test::testOutputDir()).filePath(name));
        return litPixelsShown(shot, picture);
    };
    player.setDisplaySize(kSizeFullScreen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form().geometry() == form().screen()->geometry(); }, kTimeoutMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return centredLogoShown(u"fullscreen-sound.png"_qs) > 0.99; }, 5000));

    // A video in full screen covers it; back to sound, it shows again.
    clickToolbar2(form(), u"次のファイル"_qs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.engine().isVideoShown() && player.engine().position() > 0.3; }, kTimeoutMs));
    EXPECT_LT(centredLogoShown(u"fullscreen-video.png"_qs), 0.5);
    clickToolbar2(form(), u"前のファイル"_qs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !player.engine().isVideoShown() && player.engine().position() > 0.3; }, kTimeoutMs));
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
        ASSERT_TRUE(QTest::qWaitFor([&] { return player.engine().position() > 1.0; }, kTimeoutMs));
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
