// The layout pass and the splitter as numbers, on plain control rectangles.
#include "mainwindow/DesignRects.h"
#include "mainwindow/Pictures.h"
#include "mainwindow/WindowLayout.h"

#include <gtest/gtest.h>
#include <vector>

namespace kinoru {
namespace {

struct Rect { float left, top, width, height; };

void expectRect(const ControlRect& actual, Rect expected)
{
    EXPECT_FLOAT_EQ(actual.left(), expected.left);
    EXPECT_FLOAT_EQ(actual.top(), expected.top);
    EXPECT_FLOAT_EQ(actual.width(), expected.width);
    EXPECT_FLOAT_EQ(actual.height(), expected.height);
}

// The logo's size in twips at 96 DPI, 15 twips to the pixel.
constexpr float kLogoWidth = kLogoSize.width() * 15.0f;
constexpr float kLogoHeight = kLogoSize.height() * 15.0f;

// The controls at their design rectangles; the window's outer size is set per case.
struct DesignWindow {
    ControlRect List1{kDesignList1};
    ControlRect Label1{kDesignLabel1};
    ControlRect Text1{kDesignText1};
    ControlRect MediaPlayer1{kDesignMediaPlayer1};
    ControlRect Picture1{kDesignPicture1Left, kDesignPicture1Top, kLogoWidth, kLogoHeight};
    ControlRect StatusBar1{kDesignStatusBar1};
    ControlRect Toolbar1{kDesignToolbar1};
    QSizeF outer{kDesignClientWidth, kDesignClientHeight + 375};  // the design client area and a 375-twip menu bar
    WindowLayout layout{{List1, Label1, Text1, MediaPlayer1, Picture1, StatusBar1, Toolbar1}, [this] { return outer; }};

    // A new outer size, with the status bar docked at the bottom of its client area.
    void resize(QSizeF size)
    {
        outer = size;
        StatusBar1.move(0, float(size.height()) - 375 - StatusBar1.height(), StatusBar1.width(), StatusBar1.height());
    }
};

// The pass would make the player 6505 high, 40 twips into the status bar at 8055:
// it ends at the status bar's top.
constexpr Rect kDesignPlayer{2815, 1590, 7785, 6465};
constexpr Rect kDesignList{0, 1320, 2775, 6415};
constexpr Rect kDesignText{2815, 1320, 7795, 270};
constexpr Rect kDesignPicture{4315, 3642.5f, 4785, 2280};

TEST(LayoutPass, PlacesThePanesFromTheOuterSize)
{
    struct Case { const char* name; QSizeF outer; Rect player, list, text, picture; };
    const Case cases[] = {
        {"design size", {10740, 8685}, kDesignPlayer, kDesignList, kDesignText, kDesignPicture},
        // Odd sizes: the halves are exact, not integer divisions.
        // (the player ends at the status bar's top, 9001 - 375 - 255)
        {"odd size", {12001, 9001}, {2815, 1590, 9046, 6781}, {0, 1320, 2775, 6731}, {2815, 1320, 9056, 270},
         {2815 + 4523 - 2392.5f, 1590 + 3390.5f - 1140 - 40, 4785, 2280}},
        // Narrower than the list: the player keeps its rectangle but for its left
        // (the pass's first statement, which places it whole, is skipped); the
        // banner keeps its width.
        {"narrower than the list", {2000, 8685}, {2815, 1560, 7995, 6495}, kDesignList, {2815, 1320, 30000, 270},
         {4420, 3627.5f, 4785, 2280}},
        // Minimised: the list's height would be negative too.
        {"minimised", {2400, 465}, {2815, 1560, 7995, 6495}, {0, 1320, 2775, 7080}, {2815, 1320, 30000, 270},
         {4420, 3627.5f, 4785, 2280}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignWindow w;
        w.resize(c.outer);
        w.layout.layOut();
        expectRect(w.MediaPlayer1, c.player);
        expectRect(w.List1, c.list);
        expectRect(w.Text1, c.text);
        expectRect(w.Picture1, c.picture);
        expectRect(w.Label1, {2755, 1080, 40, 7335});  // only the splitter moves it
    }
}

TEST(LayoutPass, RestoredWindowIsLaidOutAgain)
{
    DesignWindow w;
    w.layout.layOut();
    w.resize({2400, 465});
    w.layout.layOut();
    w.resize({10740, 8685});
    w.layout.layOut();
    expectRect(w.MediaPlayer1, kDesignPlayer);
    expectRect(w.List1, kDesignList);
    expectRect(w.Text1, kDesignText);
    expectRect(w.Picture1, kDesignPicture);
}

TEST(LayoutPass, ReadsTheUpperToolbarAndTheStatusBarAsDocked)
{
    DesignWindow w;
    w.Toolbar1.move(0, 0, 10740, 375);
    w.StatusBar1.move(0, 8385, 10740, 300);
    w.layout.layOut();
    EXPECT_FLOAT_EQ(w.MediaPlayer1.height(), 8685 - 300 - 375 - 1100 - 270);

    // A status bar higher up than the outer size tells (a taller frame, a
    // menu bar of two rows): the player stops at its top.
    w.StatusBar1.move(0, 8000, 10740, 300);
    w.layout.layOut();
    EXPECT_FLOAT_EQ(w.MediaPlayer1.top() + w.MediaPlayer1.height(), 8000);

    // Taller still (the title bar Qt draws on Wayland): the list covered the
    // top of the status bar's text; it stops at the status bar too.
    w.StatusBar1.move(0, 7500, 10740, 300);
    w.layout.layOut();
    EXPECT_FLOAT_EQ(w.MediaPlayer1.top() + w.MediaPlayer1.height(), 7500);
    EXPECT_FLOAT_EQ(w.List1.top() + w.List1.height(), 7500);
}

TEST(Splitter, DragMovesTheListEdgeAndRelaysOut)
{
    DesignWindow w;
    w.layout.layOut();

    w.layout.dragTo(300);  // no drag yet: nothing changes
    expectRect(w.List1, kDesignList);

    w.layout.beginDrag();
    EXPECT_TRUE(w.layout.isDragging());
    EXPECT_FALSE(w.MediaPlayer1.isVisible());
    EXPECT_FALSE(w.Picture1.isVisible());

    w.layout.dragTo(300);
    expectRect(w.List1, {0, 1320, 3075, 6415});
    expectRect(w.Label1, {3055, 1080, 40, 7335});
    expectRect(w.MediaPlayer1, {3115, 1590, 7485, 6465});
    expectRect(w.Text1, {3115, 1320, 7495, 270});
    EXPECT_FLOAT_EQ(w.Picture1.left(), 7485 / 2.0f - 2392.5f + 3115);

    w.layout.endDrag();
    EXPECT_FALSE(w.layout.isDragging());
    EXPECT_TRUE(w.MediaPlayer1.isVisible());
    EXPECT_TRUE(w.Picture1.isVisible());
    w.layout.dragTo(500);
    EXPECT_FLOAT_EQ(w.Label1.left(), 3055);
}

// The splitter left the client area past either edge and could not be reached
// again: a move goes at most as far as the edge, and the list's edge with it.
TEST(Splitter, DragStopsAtTheEdgesOfTheClientArea)
{
    struct Case { const char* name; std::vector<float> moves; float splitterLeft; };
    const Case cases[] = {
        {"past the left edge", {-3750}, 0},
        {"onto the left edge", {-2755}, 0},
        {"past the right edge", {9000}, 10740 - 40},
        {"onto the right edge", {10700 - 2755}, 10700},
        {"out and back", {-5000, 300}, 300},
        {"right then left", {20000, -20000}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignWindow w;
        w.layout.layOut();
        w.layout.beginDrag();
        for (float x : c.moves)
            w.layout.dragTo(x);
        EXPECT_FLOAT_EQ(w.Label1.left(), c.splitterLeft);
        EXPECT_FLOAT_EQ(w.List1.width(), c.splitterLeft + 20);  // the 20-twip distance holds
        EXPECT_FLOAT_EQ(w.MediaPlayer1.left(), c.splitterLeft + 20 + 40);
    }
}

TEST(Splitter, FarRightSkipsThePlayersNegativeWidth)
{
    DesignWindow w;
    w.layout.layOut();
    w.layout.beginDrag();
    w.layout.dragTo(9000);
    EXPECT_FLOAT_EQ(w.List1.width(), 10720);
    EXPECT_FLOAT_EQ(w.MediaPlayer1.left(), 10760);  // still follows the list
    // Statement 1 gives it what is left of W; the pass's narrower width is skipped.
    EXPECT_FLOAT_EQ(w.MediaPlayer1.width(), 10740 - 20 - 10720);
}

} // namespace
} // namespace kinoru
