// The real window on a screen at twice the pixel density (QT_SCALE_FACTOR=2):
// its toolbar pictures and its logo on the screen are the drawings made at 2x,
// not 1x pictures scaled up.
#include "fixtures/ScreenGrab.h"
#include "fixtures/TestMedia.h"
#include "mainwindow/Composition.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Pictures.h"

#include <QLabel>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace kinoru {
namespace {

// Set before the test program's QApplication is made.
const bool kScaled = [] {
    qputenv("QT_SCALE_FACTOR", "2");
    return true;
}();

constexpr int kTimeoutMs = 10000;

// The drawing's pixel laid over the background, as the screen shows it.
QRgb over(QRgb drawn, QRgb background)
{
    const int a = qAlpha(drawn);
    const auto mix = [a](int d, int b) { return (d * a + b * (255 - a)) / 255; };
    return qRgb(mix(qRed(drawn), qRed(background)), mix(qGreen(drawn), qGreen(background)),
                mix(qBlue(drawn), qBlue(background)));
}

// The mean difference per colour channel between the drawing, laid over the
// shot's background (its top-left pixel), and the shot, at the place where
// the drawing fits best: 0 where the screen shows exactly that drawing.
double bestDifference(const QImage& shot, const QImage& drawing)
{
    const QRgb background = shot.pixel(0, 0);
    double best = 255;
    for (int oy = 0; oy + drawing.height() <= shot.height(); ++oy)
        for (int ox = 0; ox + drawing.width() <= shot.width(); ++ox) {
            qint64 sum = 0;
            for (int y = 0; y < drawing.height(); ++y)
                for (int x = 0; x < drawing.width(); ++x) {
                    const QRgb want = over(drawing.pixel(x, y), background);
                    const QRgb seen = shot.pixel(ox + x, oy + y);
                    sum += std::abs(qRed(want) - qRed(seen)) + std::abs(qGreen(want) - qGreen(seen))
                        + std::abs(qBlue(want) - qBlue(seen));
                }
            best = std::min(best, double(sum) / (3.0 * drawing.width() * drawing.height()));
        }
    return best;
}

QImage deviceImage(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(HighDensityScreen, ToolbarPicturesAndLogoAreDrawnAtTheScreensRatio)
{
    ASSERT_TRUE(kScaled);
    Composition program;
    Form1& form = program.form();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, kTimeoutMs));
    ASSERT_DOUBLE_EQ(form.devicePixelRatioF(), 2.0);
    QTest::qWait(300);

    QAction* play = nullptr;
    for (QAction* action : form.Toolbar2()->actions())
        if (action->property("imageKey").toString() == u"play")
            play = action;
    ASSERT_TRUE(play);
    QWidget* button = form.Toolbar2()->widgetForAction(play);
    const QImage shot = test::onScreen(button).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shot.size(), button->size() * 2);
    shot.save(test::testOutputDir() + QStringLiteral("/hidpi-play-button.png"));
    const QSize iconSize = form.Toolbar2()->iconSize();
    const QImage sharp = deviceImage(toolbarPicture(u"play", iconSize, 2.0));
    const QImage soft =
        deviceImage(toolbarPicture(u"play", iconSize).scaled(iconSize * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    const double sharpDifference = bestDifference(shot, sharp);
    EXPECT_LT(sharpDifference, 1.0);
    // The 1x picture scaled up, as it showed before, differs more.
    EXPECT_GT(bestDifference(shot, soft), sharpDifference + 1.0);

    const QImage logo = test::onScreen(form.Picture1()).convertToFormat(QImage::Format_ARGB32);
    logo.save(test::testOutputDir() + QStringLiteral("/hidpi-logo.png"));
    ASSERT_EQ(logo.size(), kLogoSize * 2);
    EXPECT_LT(bestDifference(logo, deviceImage(logoPicture(2.0))), 1.0);

    // The window icon has a picture drawn for each size at 2x.
    EXPECT_EQ(form.windowIcon().pixmap(QSize(16, 16), 2.0).size(), QSize(32, 32));
    EXPECT_TRUE(windowIcon(1.5).availableSizes().contains(QSize(24, 24)));
}

} // namespace
} // namespace kinoru
