// The banner above the picture at the window's first size, as the screen shows it.
#include "fixtures/ScreenGrab.h"
#include "mainwindow/Composition.h"
#include "mainwindow/Form1.h"
#include "mainwindow/WindowTexts.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace kinoru {
namespace {

// The banner's text ran past its right edge at the default width and was cut off.
TEST(BannerFits, ItsWholeTextShowsAtTheFirstWidth)
{
    Composition app;
    app.form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app.form()));
    QTest::qWait(100);
    QLineEdit* banner = app.form().Text1();
    ASSERT_EQ(banner->text(), kBannerText.toString());

    // The text's light pixels end before the box's right edge, with room to spare.
    const QImage shot = test::onScreen(banner);
    int rightmostInk = -1;
    // Inside the box's frame.
    for (int x = 3; x < shot.width() - 3; ++x) {
        for (int y = 3; y < shot.height() - 3; ++y) {
            if (qGray(shot.pixel(x, y)) > 160)
                rightmostInk = x;
        }
    }
    ASSERT_GT(rightmostInk, 0);
    EXPECT_LT(rightmostInk, shot.width() - 8) << "banner " << shot.width() << " px wide";
    // Nothing was scrolled out on the left either: the text starts at its first character.
    EXPECT_EQ(banner->cursorPosition(), 0);
}

} // namespace
} // namespace kinoru
