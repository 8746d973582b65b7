// The picture's choices as the screen shows them: subtitles off and on, and a
// subtitle file loaded, by the picture's pixels; the feedback over the picture
// after a volume change, gone again a moment later; and the pointer, which
// full screen hides with the controls bar and shows again with it.
#include "fixtures/PlaybackMedia.h"
#include "fixtures/PlacedPlayer.h"
#include "fixtures/ScreenGrab.h"
#include "fixtures/TestMedia.h"
#include "playback/MediaPlayerWidget.h"
#include "playback/PictureOsd.h"
#include "playback/PlayerControlsBar.h"

#include <QFile>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
// Last: Xlib's macros would otherwise rename names of the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#undef None
#undef Bool
#undef Status

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;

constexpr int kWait = 20000;

// The pixels brighter than the threshold: white text on a black picture.
int brightPixels(const QImage& image, int threshold = 160)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qGray(image.pixel(x, y)) > threshold;
    return count;
}

// Whether the X server's pointer shows no pixel (the blank cursor), as XFixes reads it.
bool pointerIsBlank()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    bool blank = false;
    if (XFixesCursorImage* image = XFixesGetCursorImage(display)) {
        blank = true;
        for (int i = 0; i < image->width * image->height; ++i)
            blank = blank && (image->pixels[i] >> 24) == 0;
        XFree(image);
    }
    XCloseDisplay(display);
    return blank;
}

class PictureChoices : public ::testing::Test {
protected:
    void SetUp() override
    {
        player = test::placePlayer(host);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }
    QImage pictureArea() { return test::pictureAreaOnScreen(*player); }
    // The bottom third, where subtitles stand.
    int subtitlePixels()
    {
        const QImage area = pictureArea();
        return brightPixels(area.copy(0, area.height() * 2 / 3, area.width(), area.height() / 3));
    }
    // A black video with a subtitle track of its own saying "EMBEDDED", 20 s.
    QString subtitledVideo()
    {
        const QString srt = media.dir() + u"/embedded.srt"_s;
        QFile file(srt);
        if (!file.open(QIODevice::WriteOnly) || file.write("1\n00:00:00,000 --> 00:00:20,000\nEMBEDDED\n") < 0)
            return {};
        file.close();
        const QString path = media.dir() + u"/subtitled.mkv"_s;
        if (!test::runFfmpeg({"-f", "lavfi", "-i", "color=c=black:s=480x270:r=25:d=20", "-i", srt, "-map", "0",
                              "-map", "1", "-c:v", "mpeg4", "-q:v", "4", "-c:s", "srt", "-metadata:s:s:0",
                              "language=eng", path}))
            return {};
        return path;
    }

    test::PlaybackMedia media;
    QWidget host;
    MediaPlayerWidget* player = nullptr;
};

TEST_F(PictureChoices, SubtitlesGoOffAndOnAndALoadedFileShows)
{
    const QString video = subtitledVideo();
    ASSERT_FALSE(video.isEmpty());
    player->setFileName(video);
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->engine().isVideoShown() && player->engine().position() > 0.3; }, kWait));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !player->engine().tracks().isEmpty(); }, kWait));
    const MediaTrack embedded = player->engine().tracks().constLast();
    ASSERT_EQ(embedded.kind, MediaTrack::Kind::Subtitle);

    player->chooseSubtitleTrack(0);
    EXPECT_EQ(player->feedbackText(), u"字幕: オフ"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return subtitlePixels() == 0; }, kWait)) << subtitlePixels();
    player->chooseSubtitleTrack(embedded.id);
    EXPECT_EQ(player->feedbackText(), u"字幕: eng"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return subtitlePixels() > 100; }, kWait)) << subtitlePixels();
    pictureArea().save(test::testOutputDir() + u"/subtitles-embedded.png"_s);
    player->cycleSubtitleTrack();  // past the last: off
    EXPECT_TRUE(QTest::qWaitFor([&] { return subtitlePixels() == 0; }, kWait)) << subtitlePixels();

    // A file loaded beside it shows at once, and joins the tracks.
    const QString loaded = media.dir() + u"/読み込む字幕.srt"_s;
    QFile srt(loaded);
    ASSERT_TRUE(srt.open(QIODevice::WriteOnly));
    srt.write("1\n00:00:00,000 --> 00:00:20,000\nLOADED FROM A FILE OF ITS OWN\n");
    srt.close();
    player->loadSubtitleFile(loaded);
    EXPECT_EQ(player->feedbackText(), u"字幕: 読み込む字幕.srt"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return subtitlePixels() > 100; }, kWait)) << subtitlePixels();
    pictureArea().save(test::testOutputDir() + u"/subtitles-loaded.png"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const MediaTracks tracks = player->engine().tracks();
        return !tracks.isEmpty() && tracks.constLast().external && tracks.constLast().selected;
    }, kWait));

    // Bytes that are no subtitles are said to be so.
    const QString junk = media.dir() + u"/junk.srt"_s;
    QFile bad(junk);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(QByteArray(4096, '\xff'));
    bad.close();
    player->loadSubtitleFile(junk);
    EXPECT_TRUE(QTest::qWaitFor([&] { return player->feedbackText() == u"字幕ファイル「junk.srt」を読み込めませんでした"_s; }, kWait))
        << player->feedbackText().toStdString();
}

TEST_F(PictureChoices, AVolumeChangeIsSaidOverThePictureForAMoment)
{
    const QString video = subtitledVideo();
    ASSERT_FALSE(video.isEmpty());
    player->setFileName(video);
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->engine().isVideoShown() && player->engine().position() > 0.3; }, kWait));
    const QRect corner(0, 0, 320, 90);  // where the feedback stands, black in the picture
    EXPECT_EQ(brightPixels(pictureArea().copy(corner)), 0);

    player->controlsBar()->stepVolume(-2);
    EXPECT_EQ(player->feedbackText(), u"音量: 90%"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return brightPixels(pictureArea().copy(corner)) > 100; }, kWait))
        << brightPixels(pictureArea().copy(corner));
    pictureArea().save(test::testOutputDir() + u"/feedback-volume.png"_s);
    // About a second later it has gone from the picture.
    EXPECT_TRUE(QTest::qWaitFor([&] { return player->feedbackText().isEmpty(); }, PictureOsd::kShownMs + 1000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return brightPixels(pictureArea().copy(corner)) == 0; }, 2000));
}

TEST_F(PictureChoices, FullScreenHidesThePointerWithTheBarAndShowsItWithTheBar)
{
    if (test::onWayland())
        GTEST_SKIP() << "the pointer's image is read from the X server";
    player->setDisplaySize(kSizeFullScreen);
    QWidget* window = player->window();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->geometry() == window->screen()->geometry(); }, kWait));
    QTest::qWait(200);
    ASSERT_TRUE(test::movePointerTo(window, window->rect().center()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->controlsBar()->isVisible(); }, kWait));
    EXPECT_FALSE(pointerIsBlank());
    // The bar rests, and the pointer goes with it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !player->controlsBar()->isVisible(); }, kWait));
    EXPECT_TRUE(QTest::qWaitFor([&] { return pointerIsBlank(); }, 2000));
    // Moved, both come back.
    ASSERT_TRUE(test::movePointerTo(window, window->rect().center() + QPoint(40, 20)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return player->controlsBar()->isVisible(); }, kWait));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pointerIsBlank(); }, 2000));
    // Back in a window, the pointer stays.
    player->setDisplaySize(kSize100);
    QTest::qWait(2500);
    ASSERT_TRUE(test::movePointerTo(player, player->rect().center()));
    QTest::qWait(300);
    EXPECT_FALSE(pointerIsBlank());
}

} // namespace
} // namespace kinoru
