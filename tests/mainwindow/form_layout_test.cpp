// The real main window under an X server: how it lays itself out at every
// size, in full screen and back, and how the splitter is dragged.
#include "fixtures/PixelDiff.h"
#include "fixtures/QtGTestPrinters.h"
#include "fixtures/ShownMainWindow.h"
#include "mainwindow/Pictures.h"
#include "playback/MediaPlayerWidget.h"
#include "playback/PlayerControlsBar.h"
#include "platform/SystemColors.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QWindow>
#include <gtest/gtest.h>

namespace kinoru {
namespace {

using test::grabClient;
using test::kTimeoutMs;
using test::Window;

TEST_F(Window, LayoutPassFollowsTheWindowSize)
{
    // The first pass ran when the window was shown.
    const QSizeF outer = form().outerSize();
    EXPECT_FLOAT_EQ(form().layoutRect(u"MediaPlayer1").width(), float(outer.width()) - 2775 - 40 - 140);
    EXPECT_FLOAT_EQ(form().layoutRect(u"List1").height(), float(outer.height()) - 2270);

    form().resize(900, 700);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form().frameGeometry().width() == 900; }, kTimeoutMs));
    const float W = px(form().frameGeometry().width());
    const ControlRect& player = form().layoutRect(u"MediaPlayer1");
    EXPECT_FLOAT_EQ(player.width(), W - 2955);
    EXPECT_FLOAT_EQ(form().layoutRect(u"Text1").width(), W - 2815 - 130);
    // On screen, in pixels of the client area.
    EXPECT_EQ(form().MediaPlayer1().geometry(),
              QRect(188, 106, qRound((2815 + player.width()) / 15) - 188,
                    qRound((1590 + player.height()) / 15) - 106));
    const QRect logo = form().Picture1()->geometry();
    EXPECT_NEAR(logo.center().x(), form().MediaPlayer1().geometry().center().x(), 1);
}

// The player's controls end above the status bar whatever moved them last: the
// first layout, a resize, a splitter drag, maximizing, full screen and Escape.
// What the pointer meets at the bottom row of the position bar is the bar.
TEST_F(Window, PlayerControlsStayAboveTheStatusBar)
{
    QStatusBar* status = form().findChild<QStatusBar*>(QStringLiteral("StatusBar1"));
    QWidget* position = form().MediaPlayer1().findChild<QWidget*>(QStringLiteral("position"));
    ASSERT_TRUE(status && position);
    const auto expectClickable = [&](const char* step) {
        SCOPED_TRACE(step);
        QWidget& player = form().MediaPlayer1();
        ASSERT_TRUE(QTest::qWaitFor([&] { return position->isVisible(); }, kTimeoutMs));
        EXPECT_LE(player.geometry().bottom(), status->geometry().top() - 1);
        for (const QPoint& corner : {QPoint(position->width() / 2, position->height() - 1),
                                     QPoint(2, position->height() - 1), QPoint(position->width() - 3, 0)}) {
            QWidget* hit = QApplication::widgetAt(position->mapToGlobal(corner));
            EXPECT_TRUE(hit == position || position->isAncestorOf(hit))
                << "at " << corner.x() << "," << corner.y() << ": " << (hit ? qPrintable(hit->objectName()) : "none");
        }
    };
    expectClickable("first layout");

    form().resize(820, 640);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form().width() == 820; }, kTimeoutMs));
    expectClickable("resize");

    QLabel* splitter = form().Label1();
    QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(0, 20));
    QTest::mouseMove(splitter, QPoint(30, 20));
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(30, 20));
    expectClickable("splitter drag");

    form().showMaximized();
    QTest::qWait(300);
    expectClickable("maximized");
    form().showNormal();
    QTest::qWait(300);

    form().MediaPlayer1().setDisplaySize(kSizeFullScreen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form().size() == form().screen()->size(); }, kTimeoutMs));
    QTest::keyClick(form().windowHandle(), Qt::Key_Escape);
    ASSERT_EQ(form().MediaPlayer1().displaySize(), kSize100);
    QTest::qWait(200);
    expectClickable("full screen and Escape");
}

TEST_F(Window, FullScreenAndEscapeGiveTheWindowItsSizeBack)
{
    form().resize(820, 640);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form().size() == QSize(820, 640); }, kTimeoutMs));
    form().MediaPlayer1().setDisplaySize(kSizeFullScreen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form().size() == form().screen()->size(); }, kTimeoutMs));
    QTest::keyClick(form().windowHandle(), Qt::Key_Escape);
    ASSERT_EQ(form().MediaPlayer1().displaySize(), kSize100);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form().size() == QSize(820, 640); }, kTimeoutMs))
        << form().width() << "x" << form().height();
}

TEST_F(Window, SplitterDragWithRealMouseEvents)
{
    QLabel* splitter = form().Label1();
    EXPECT_EQ(splitter->cursor().shape(), Qt::SizeHorCursor);
    const float listWidth = form().layoutRect(u"List1").width();
    const float splitterLeft = form().layoutRect(u"Label1").left();

    QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(0, 20));
    EXPECT_TRUE(form().layout().isDragging());
    EXPECT_FALSE(form().MediaPlayer1().isVisible());
    EXPECT_FALSE(form().Picture1()->isVisible());

    QTest::mouseMove(splitter, QPoint(20, 20));  // 300 twips to the right
    EXPECT_FLOAT_EQ(form().layoutRect(u"List1").width(), listWidth + 300);
    EXPECT_FLOAT_EQ(form().layoutRect(u"Label1").left(), splitterLeft + 300);
    EXPECT_EQ(splitter->x(), form().twips().toPixels(splitterLeft + 300));
    EXPECT_FLOAT_EQ(form().layoutRect(u"MediaPlayer1").left(), listWidth + 300 + 40);
    EXPECT_FLOAT_EQ(form().layoutRect(u"Text1").left(), listWidth + 300 + 40);

    QTest::mouseMove(splitter, QPoint(-250, 20));  // past the window's left edge: it stops there
    EXPECT_FLOAT_EQ(form().layoutRect(u"List1").width(), 20);
    EXPECT_FLOAT_EQ(form().layoutRect(u"Label1").left(), 0);

    QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(-250, 20));
    EXPECT_FALSE(form().layout().isDragging());
    EXPECT_TRUE(form().MediaPlayer1().isVisible());
    EXPECT_TRUE(form().Picture1()->isVisible());
    EXPECT_EQ(form().Picture1()->geometry().center().x(), form().MediaPlayer1().geometry().center().x());

    // Moving over the splitter with no drag changes nothing but the pointer.
    const float after = form().layoutRect(u"Label1").left();
    QMouseEvent hover(QEvent::MouseMove, QPointF(5, 20), splitter->mapToGlobal(QPointF(5, 20)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(splitter, &hover);
    EXPECT_FLOAT_EQ(form().layoutRect(u"Label1").left(), after);
}

// A drag with the mouse as the window system delivers it: the press goes to
// whatever control is under the pointer there. Points are in the client area.
void dragInWindow(Form1& form, QPoint from, const QList<QPoint>& path)
{
    QWindow* window = form.windowHandle();
    const auto inWindow = [&](QPoint p) { return form.clientArea()->mapTo(&form, p); };
    QTest::mousePress(window, Qt::LeftButton, {}, inWindow(from));
    for (QPoint p : path)
        QTest::mouseMove(window, inWindow(p));
    QTest::mouseRelease(window, Qt::LeftButton, {}, inWindow(path.isEmpty() ? from : path.back()));
}

// Where the list's background ends on row y of a screenshot, counting from the left.
int listRightEdge(const QImage& shot, int y)
{
    const QColor background = systemColor(kColorMenuText, QApplication::palette());
    int x = 1;  // inside the list's frame
    while (x < shot.width() && shot.pixelColor(x, y) == background)
        ++x;
    return x;
}

// Dragged past the window's left or right edge, the splitter left the client
// area for good; now it stops at the left edge, and on the right where the
// player keeps its controls bar's least width, and a press takes it back.
TEST_F(Window, SplitterDraggedPastAnEdgeStaysWhereItCanBeDraggedBack)
{
    const int width = form().clientArea()->width();
    const int row = form().List1()->geometry().center().y();
    struct Case { const char* name; int outside; };
    const Case cases[] = {
        {"past the left edge", -300},
        {"past the right edge", width + 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint splitter = form().Label1()->geometry().center();
        dragInWindow(form(), splitter, {{splitter.x() + 100, row}, {c.outside, row}});
        const int edge = listRightEdge(grabClient(form(), u"splitter-at-edge.png"_qs), row);
        if (c.outside < 0) {
            EXPECT_NEAR(edge, 1, 2);
        } else {
            EXPECT_NEAR(form().MediaPlayer1().width(), form().MediaPlayer1().controlsBar()->leastWidth(), 3);
            EXPECT_NEAR(edge, form().List1()->geometry().right() + 1, 2);
            EXPECT_LT(edge, width - 100);
        }

        const int grip = c.outside < 0 ? 1 : form().Label1()->geometry().center().x();
        dragInWindow(form(), {grip, row}, {{grip + (c.outside < 0 ? 50 : -50), row}, {300, row}});
        EXPECT_NEAR(listRightEdge(grabClient(form(), u"splitter-dragged-back.png"_qs), row), 301, 2);
    }
}

// With the player's area narrower than the logo, the centred logo was drawn
// over the list and the splitter and took the presses meant for the splitter.
TEST_F(Window, LogoNeverCoversTheListOrTheSplitter)
{
    const int row = form().List1()->geometry().center().y();
    dragInWindow(form(), form().Label1()->geometry().center(), {{400, row}, {560, row}});
    const QRect player = form().MediaPlayer1().geometry();
    const QRect logo = form().Picture1()->geometry();
    ASSERT_LT(player.width(), logo.width());
    ASSERT_LT(logo.left(), form().Label1()->geometry().left());

    const QImage shot = grabClient(form(), u"mainwindow-narrow-player.png"_qs);
    // Across the logo's band the empty list and the splitter look as they do above it.
    const int reference = logo.top() - 5;
    ASSERT_GT(reference, form().List1()->geometry().top() + 2);
    const int splitterRight = form().Label1()->geometry().right();
    const QImage referenceRow = shot.copy(0, reference, splitterRight + 1, 1);
    qint64 covered = 0;
    for (int y = logo.top(); y <= logo.bottom(); ++y)
        covered += test::differingPixels(shot.copy(0, y, splitterRight + 1, 1), referenceRow);
    EXPECT_EQ(covered, 0);
    // The logo is still centred on the player: the player's part of it is the picture's middle.
    const QImage picture = logoPicture().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect shown = player.intersected(logo);
    EXPECT_LT(test::differingPixels(shot.copy(shown), picture.copy(shown.translated(-logo.topLeft()))),
              shown.width() * shown.height() / 100);

    // A press on the splitter inside the logo's band drags it.
    const QPoint grip(form().Label1()->geometry().center().x(), logo.center().y());
    dragInWindow(form(), grip, {{grip.x() - 50, grip.y()}, {300, grip.y()}});
    EXPECT_NEAR(listRightEdge(grabClient(form(), u"mainwindow-logo-band-drag.png"_qs), row), 301, 2);
}

} // namespace
} // namespace kinoru
