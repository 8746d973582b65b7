// The twips helper, the control-geometry adapter and the system-colour mapping.
#include "common/KinoruError.h"
#include "platform/ControlGeometry.h"
#include "platform/SystemColors.h"
#include "platform/Twips.h"

#include <QWidget>
#include <limits>
#include <gtest/gtest.h>

namespace kinoru {
namespace {

// Checks conversion between pixels and twips, placing widgets by twips, and the palette role
// behind a system colour index. A twip is 1/1440 inch, so a pixel is 1440 / dpi twips: 15 at 96
// dpi, and 716 pixels make 10740. The geometry tests build on that conversion.
TEST(Twips, ConvertsAtTheLogicalDpi)
{
    struct Case { qreal dpi; int pixels; float twips; };
    const Case cases[] = {
        {96, 1, 15}, {96, 716, 10740}, {96, 554, 8310}, {120, 1, 12}, {144, 10, 100}, {72, 3, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpi << " dpi, " << c.pixels << " px");
        const Twips twips(c.dpi);
        EXPECT_FLOAT_EQ(twips.fromPixels(c.pixels), c.twips);
        EXPECT_EQ(twips.toPixels(c.twips), c.pixels);
    }
    // Lengths between two pixels round to the nearer one, negative ones too.
    EXPECT_EQ(Twips(96).toPixels(2755), 184);
    // 2752 / 15 is 183.47 and goes down, while 2755 / 15 is 183.67 and goes up. -245 / 15 is
    // -16.33 and goes to -16.
    EXPECT_EQ(Twips(96).toPixels(2752), 183);
    EXPECT_EQ(Twips(96).toPixels(-245), -16);
}

TEST(ControlGeometry, PlacesEdgesSoAbuttingControlsAbut)
{
    QWidget parent;
    QWidget left(&parent);
    QWidget right(&parent);
    const Twips twips(96);
    // 2755 + 40 = 2795 twips: the right edge of one is the left edge of the other.
    ControlGeometry(&left, twips).place(0, 1080, 2795, 7335);
    ControlGeometry(&right, twips).place(2795, 1080, 40, 7335);
    // QRect::right() is the last pixel inside, so one is added to get the edge. 2795 / 15 rounds
    // to 186 for both widgets, and 2835 / 15 is 189, which leaves a width of 3.
    EXPECT_EQ(left.geometry().right() + 1, right.geometry().left());
    EXPECT_EQ(right.geometry(), QRect(186, 72, 3, 489));
}

TEST(ControlGeometry, RefusesANegativeSizeAndKeepsTheOldPlace)
{
    QWidget parent;
    QWidget child(&parent);
    const ControlGeometry geometry(&child, Twips(96));
    geometry.place(150, 150, 300, 300);
    EXPECT_THROW(geometry.place(0, 0, -1, 300), KinoruError);
    EXPECT_THROW(geometry.place(0, 0, 300, -0.5f), KinoruError);
    // NaN is not below zero, so a plain test for a negative size would let it through.
    EXPECT_THROW(geometry.place(0, 0, std::numeric_limits<float>::quiet_NaN(), 300), KinoruError);
    // The three refused calls must leave the widget where the first one put it: 150 / 15 is 10 and
    // 300 / 15 is 20.
    EXPECT_EQ(child.geometry(), QRect(10, 10, 20, 20));
    geometry.place(-300, 0, 0, 0);  // a negative place and an empty size are allowed
    EXPECT_EQ(child.geometry(), QRect(-20, 0, 0, 0));
}

TEST(SystemColors, MapsEachIndexToItsPaletteRole)
{
    QPalette palette;
    const QColor distinct[] = {Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta};
    const QPalette::ColorRole roles[] = {QPalette::Base, QPalette::Shadow, QPalette::WindowText, QPalette::Text,
                                         QPalette::Window};
    // A different colour for each role, so an index mapped to the wrong one of them shows.
    for (int i = 0; i < 5; ++i)
        palette.setColor(roles[i], distinct[i]);
    struct Case { int index; QColor color; };
    const Case cases[] = {
        {kColorWindow, Qt::red}, {kColorWindowFrame, Qt::green}, {kColorMenuText, Qt::blue},
        {kColorWindowText, Qt::cyan}, {kColorActiveBorder, Qt::magenta},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(systemColor(c.index, palette), c.color);
    }
    // Indexes without a mapping throw instead of falling back to some colour.
    EXPECT_THROW(systemColorRole(9), KinoruError);
    EXPECT_THROW(systemColorRole(-1), KinoruError);
}

} // namespace
} // namespace kinoru
