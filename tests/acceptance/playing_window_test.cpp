// The whole window playing a video, as a user sees it on the screen: the list
// with the file double-clicked, the picture, and the player's controls below it.
// The grab is left as playing-window.png in the test output folder (the README's
// picture is made from it by scripts/readme-screenshot.sh).
#include "fixtures/ControlsBarParts.h"
#include "fixtures/ScreenGrab.h"
#include "fixtures/TestMedia.h"
#include "mainwindow/Composition.h"
#include "mainwindow/Form1.h"
#include "playback/MediaPlayerWidget.h"
#include "playback/PlayerControlsBar.h"

#include <QListView>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;

using test::onScreen;

TEST(PlayingWindow, ShowsThePictureWithTheControlsBelowIt)
{
    QTemporaryDir media;
    for (const char* name : {"夏の海.mpg", "花火.mpg", "雪の朝.mpg"})
        ASSERT_TRUE(test::makeVideo(media.filePath(QString::fromUtf8(name)), 30.0));
    Composition app;
    Form1& form = app.form();
    form.resize(760, 520);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, 30000));
    for (const char* name : {"夏の海.mpg", "花火.mpg", "雪の朝.mpg"})
        ASSERT_TRUE(app.playlist().ListAdd(media.filePath(QString::fromUtf8(name))));
    app.playlist().ListRefresh();
    QListView* list = form.List1();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount() == 3; }, 30000));

    const QRect line = list->visualRect(list->model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, line.center());
    ASSERT_EQ(app.store().lngNowIndex, 2);
    MediaPlayerWidget& player = form.MediaPlayer1();
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.engine().position() > 3.0; }, 30000)) << player.engine().position();

    // The bar's dark background along the player's bottom, on the screen.
    const PlayerControlsBar* bar = player.controlsBar();
    EXPECT_TRUE(test::barAlongBottom(onScreen(&player), bar->height()));
    onScreen(&form).save(test::testOutputDir() + u"/playing-window.png"_s);
}

} // namespace
} // namespace kinoru
