// The splitter as a user's mouse meets it in the real window: it is taken hold
// of a few pixels beside the drawn bar, the list under that margin is drawn as
// before, and the bar is never drawn, nor grabbed, beyond the list's height.
#include "fixtures/ScreenGrab.h"
#include "mainwindow/Composition.h"
#include "mainwindow/Form1.h"
#include "mainwindow/SplitterGrip.h"
#include "playback/MediaPlayerWidget.h"

#include <QLabel>
#include <QListView>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace kinoru {
namespace {

class SplitterGripTest : public testing::Test {
protected:
    void SetUp() override
    {
        form().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
    }

    Form1& form() { return m_app.form(); }
    QWindow* window() { return form().windowHandle(); }
    QLabel* bar() { return form().Label1(); }
    // A point of the window, given in the bar's own coordinates.
    QPoint onWindow(int x, int y) { return bar()->mapTo(&form(), QPoint(x, y)); }

    Composition m_app;
};

// The splitter could be taken hold of only in its 2-px column.
TEST_F(SplitterGripTest, APressBesideTheBarDragsIt)
{
    const int y = form().List1()->height() / 2;
    for (const int x : {-SplitterGrip::kMargin + 1, bar()->width() + SplitterGrip::kMargin - 1}) {
        SCOPED_TRACE(x);
        const int listWidth = form().List1()->width();
        const int barLeft = bar()->x();
        const QPoint from = onWindow(x, y);
        const QPoint to = onWindow(x + 40, y);
        QTest::mouseMove(window(), from);
        QTest::mousePress(window(), Qt::LeftButton, {}, from);
        QTest::mouseMove(window(), to);
        QTest::mouseRelease(window(), Qt::LeftButton, {}, to);
        // The bar's left edge went to the pointer, the list's edge with it.
        EXPECT_NEAR(bar()->x(), barLeft + x + 40, 1);
        EXPECT_NEAR(form().List1()->width() - listWidth, bar()->x() - barLeft, 1);
        EXPECT_TRUE(form().MediaPlayer1().isVisible());  // the release ended the drag
    }

    // Farther away, a press is the list's own.
    const int before = form().List1()->width();
    const QPoint away = onWindow(-SplitterGrip::kMargin - 4, y);
    QTest::mousePress(window(), Qt::LeftButton, {}, away);
    QTest::mouseMove(window(), away + QPoint(40, 0));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, away + QPoint(40, 0));
    EXPECT_EQ(form().List1()->width(), before);
}

TEST_F(SplitterGripTest, TheMarginShowsTheArrowAndDrawsNothing)
{
    QWidget* viewport = form().List1()->viewport();
    const int y = form().List1()->height() / 2;
    QTest::mouseMove(window(), onWindow(-2, y));
    EXPECT_EQ(viewport->cursor().shape(), Qt::SizeHorCursor);
    QTest::mouseMove(window(), onWindow(-20, y));
    EXPECT_EQ(viewport->cursor().shape(), Qt::ArrowCursor);

    // The list's own colour right up to the drawn bar.
    QTest::qWait(50);
    const QImage shot = test::onScreen(&form());
    const QColor base = form().List1()->palette().color(QPalette::Base);
    for (int x = -SplitterGrip::kMargin; x < -1; ++x)
        EXPECT_EQ(shot.pixelColor(onWindow(x, y)), base) << x;
}

// The arrow shown in the margin right of the bar stayed over the whole
// picture: the client area under that margin holds the picture, which took
// its cursor. Past the margin the pointer is the picture's own arrow again.
TEST_F(SplitterGripTest, TheArrowEndsWhereTheMarginEndsOnEitherSide)
{
    const int y = form().List1()->height() / 2;
    QWidget& player = form().MediaPlayer1();
    const QPoint inPicture = player.mapTo(&form(), QPoint(player.width() / 2, player.height() / 3));
    const QPoint inList = onWindow(-20, y);
    // Into the margin from above the list, as a pointer enters the client area.
    const QPoint aboveList(inList.x(), form().clientArea()->mapTo(&form(), QPoint(0, 0)).y() - 2);
    for (const int x : {bar()->width() + 1, -2}) {
        SCOPED_TRACE(x);
        for (const QPoint& beyond : {inPicture, inList}) {
            QTest::mouseMove(window(), aboveList);
            QTest::mouseMove(window(), QPoint(onWindow(x, y).x(), aboveList.y()));
            QTest::mouseMove(window(), onWindow(x, y));
            EXPECT_EQ(window()->cursor().shape(), Qt::SizeHorCursor);
            QTest::mouseMove(window(), beyond);
            EXPECT_EQ(window()->cursor().shape(), Qt::ArrowCursor) << (beyond == inList ? "list" : "picture");
        }
    }
}

// In a small window the bar stood taller than the list beside it.
TEST_F(SplitterGripTest, TheBarIsNoTallerThanTheList)
{
    for (const QSize size : {QSize(500, 260), QSize(500, 700)}) {
        SCOPED_TRACE(size.height());
        form().resize(size);
        QTest::qWait(100);
        const QRect list = form().List1()->geometry();
        const QRect drawn = bar()->mask().boundingRect().translated(bar()->pos());
        EXPECT_GE(drawn.top(), list.top());
        EXPECT_LE(drawn.bottom(), list.bottom());
        EXPECT_GT(drawn.height(), 0);
        // Below the list, the bar's column is not the bar's: neither drawn nor taken hold of.
        const QPoint below = bar()->mapTo(form().clientArea(), QPoint(0, list.bottom() + 2 - bar()->y()));
        if (below.y() < form().clientArea()->height()) {
            EXPECT_NE(form().clientArea()->childAt(below), bar());
        }
    }
}

} // namespace
} // namespace kinoru
