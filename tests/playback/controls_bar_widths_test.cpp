// The controls bar at five widths, as the screen shows it: it gives up the
// volume, then the total time, then the rest in their order as it narrows;
// what it shows never overlaps or leaves the bar, and the position bar keeps
// a usable length while anything else shows.
#include "fixtures/ControlsBarParts.h"
#include "fixtures/ScreenGrab.h"
#include "fixtures/TestMedia.h"
#include "playback/PlayerControlsBar.h"

#include <QTest>
#include <gtest/gtest.h>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;

// Columns of the image with the sliders' blue fill on some row.
int blueColumns(const QImage& image)
{
    int columns = 0;
    for (int x = 0; x < image.width(); ++x) {
        bool blue = false;
        for (int y = 0; y < image.height() && !blue; ++y)
            blue = test::isSliderFill(image.pixelColor(x, y));
        columns += blue;
    }
    return columns;
}

TEST(ControlsBarWidths, TheBarGivesUpItsPartsInOrderAndNothingOverlaps)
{
    QWidget host;
    host.resize(700, 60);
    auto* bar = new PlayerControlsBar(&host);
    bar->setDuration(3 * 60 + 25);
    bar->setPosition(0);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    const test::ControlsBarParts parts(bar);
    ASSERT_TRUE(parts.found());
    const int least = bar->leastWidth();
    ASSERT_GT(least, 100);

    struct Row {
        int width;
        bool volume, total, time, mute;
    };
    const Row rows[] = {
        {640, true, true, true, true},
        {least + 70, false, true, true, true},  // more than the least, less than the volume takes
        {least, false, false, true, true},
        {least - 20, false, false, false, true},
        {60, false, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.width);
        bar->setGeometry(0, 0, row.width, bar->preferredHeight());
        QTest::qWait(150);
        EXPECT_EQ(parts.volume->isVisible(), row.volume);
        EXPECT_EQ(parts.time->isVisible(), row.time);
        EXPECT_EQ(parts.mute->isVisible(), row.mute);
        if (row.time) {
            EXPECT_EQ(parts.time->text().contains(u'/'), row.total) << parts.time->text().toStdString();
        }
        // Every part in sight lies inside the bar, whole, and beside the others.
        QList<QWidget*> shown;
        for (QWidget* child : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible())
                shown << child;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            EXPECT_TRUE(bar->rect().contains(shown[i]->geometry())) << shown[i]->objectName().toStdString();
            for (qsizetype j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                    << shown[i]->objectName().toStdString() << " and " << shown[j]->objectName().toStdString();
        }
        if (row.mute) {
            EXPECT_GE(parts.position->width(), 60);
        }
        // On the screen, once the compositor shows this width: the full volume's
        // blue fill shows only with the volume (the position, at 0, has none),
        // and the time's text only with the time.
        QImage shot;
        int lit = 0;
        const bool drawn = QTest::qWaitFor([&] {
            shot = test::onScreen(bar);
            lit = 0;
            if (row.time) {
                const QImage time = test::onScreen(parts.time);
                for (int y = 0; y < time.height(); ++y)
                    for (int x = 0; x < time.width(); ++x)
                        lit += qGray(time.pixel(x, y)) > 150;
            }
            return (blueColumns(shot) >= 40) == row.volume && (!row.time || lit > 10);
        }, 10000);
        shot.save(test::testOutputDir() + u"/controls-bar-%1.png"_s.arg(row.width));
        EXPECT_TRUE(drawn) << "blue columns " << blueColumns(shot) << ", lit pixels of the time " << lit;
    }
}

} // namespace
} // namespace kinoru
