// The real main window under an X server: the list's lines, the mark of the
// playing entry and the tooltip of a line too long to show whole.
#include "fixtures/ModalDriver.h"
#include "fixtures/QtGTestPrinters.h"
#include "fixtures/ShownMainWindow.h"
#include "playlist/PlaylistModel.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QToolTip>
#include <gtest/gtest.h>

namespace kinoru {
namespace {

using test::clickToolbar2;
using test::grabClient;
using test::kTimeoutMs;
using test::Window;

// Whether a picture shows anything: not all of its pixels alike.
bool showsSomething(const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != picture.pixel(0, 0))
                return true;
    return false;
}

// The current entry was invisible in the list: nothing told which line played.
TEST_F(Window, ListMarksTheCurrentEntryAfterEveryMoveAndEdit)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"a.wav", "b.wav", "c.wav"}) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(test::writeWav(path, 30, 8000, 1));  // longer than the test: no advance of its own
        program.playlist().ListAdd(path);
    }
    QListView* list = form().List1();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount() == 3; }, kTimeoutMs));
    const auto rowOf = [&](const QImage& shot, int row) {
        return shot.copy(list->visualRect(list->model()->index(row, 0)).translated(list->viewport()->mapTo(
            form().clientArea(), QPoint(0, 0))));
    };
    // The screen shows the window as drawn a moment ago (on Wayland, once the
    // compositor has drawn its output again): each grab is taken once the
    // screen shows what is looked for, or the wait has run out.
    QImage start;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        start = grabClient(form(), u"list-marker.png"_qs);
        return showsSomething(rowOf(start, 0)) && showsSomething(rowOf(start, 1)) && showsSomething(rowOf(start, 2));
    }, kTimeoutMs)) << "the lines are not on the screen";
    const QImage plain[3] = {rowOf(start, 0), rowOf(start, 1), rowOf(start, 2)};
    const QStringList lines{u"1  a.wav"_qs, u"2  b.wav"_qs, u"3  c.wav"_qs};
    const auto marksOnlyLine = [&](const QImage& shot, int marked) {
        for (int row = 0; row < 3; ++row) {
            if ((rowOf(shot, row) != plain[row]) != (row == marked))
                return false;
        }
        return true;
    };
    const auto expectMarked = [&](int marked, const char* when) {
        SCOPED_TRACE(when);
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(list);
        ASSERT_NE(table, nullptr);
        QImage shot;
        (void)QTest::qWaitFor([&] { return marksOnlyLine(shot = grabClient(form(), u"list-marker.png"_qs), marked); },
                        kTimeoutMs);
        for (int row = 0; row < 3; ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(rowOf(shot, row) != plain[row], row == marked);
            EXPECT_EQ(list->model()->index(row, 0).data().toString(), lines[row]);
            QAccessibleInterface* cell = table->child(row);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->text(QAccessible::Description).contains(u"再生中"_qs), row == marked);
        }
    };
    expectMarked(-1, "at start");

    clickToolbar2(form(), u"次のファイル"_qs);
    expectMarked(0, "after next");
    clickToolbar2(form(), u"次のファイル"_qs);
    expectMarked(1, "after next again");
    EXPECT_FALSE(list->selectionModel()->hasSelection());  // the marker is no selection
    clickToolbar2(form(), u"前のファイル"_qs);
    expectMarked(0, "after previous");

    // A double-click selects its line and marks it.
    const QPoint third = list->visualRect(list->model()->index(2, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, third);
    ASSERT_EQ(program.store().lngNowIndex, 3);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    program.playlist().ListRemove();  // the selection is gone: the list is drawn as it was
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount() == 2; }, kTimeoutMs));
    // The mark moved up with the playing entry; an addition into slot 3 is not marked.
    QTest::qWait(100);
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(list->model()->index(row, 0).data(PlaylistModel::kCurrentRole).toBool(), row == 1);
    program.playlist().ListAdd(folder.filePath(u"a.wav"_qs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount() == 3; }, kTimeoutMs));
    EXPECT_FALSE(list->model()->index(2, 0).data(PlaylistModel::kCurrentRole).toBool())
        << "the entry in the current slot does not play";
    program.playback().MediaClose();
}

// A double-click on a line whose file has gone from the disk closes the file
// that played: its line no longer carries the mark while the refusal is shown.
TEST_F(Window, RefusedFileLeavesNoLineMarked)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"a.wav", "b.wav"}) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(test::writeWav(path, 30, 8000, 1));
        program.playlist().ListAdd(path);
    }
    QListView* list = form().List1();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount() == 2; }, kTimeoutMs));
    const QRect first = list->visualRect(list->model()->index(0, 0))
                            .translated(list->viewport()->mapTo(form().clientArea(), QPoint(0, 0)));
    // The green of the play mark on the first line (the focus frame may be on
    // that line or not). The screen shows the window as drawn a moment ago (on
    // Wayland, once the compositor has drawn its output again): the grab is
    // taken once the screen shows the mark there or not, as asked, or the wait
    // has run out.
    const auto markOnFirstLine = [&](const QString& name, bool marked) {
        int green = -1;
        (void)QTest::qWaitFor([&] {
            const QImage shot = grabClient(form(), name);
            if (shot.isNull())
                return false;
            const QImage line = shot.copy(first);
            green = 0;
            for (int y = 0; y < line.height(); ++y)
                for (int x = 0; x < line.width(); ++x) {
                    const QColor c = line.pixelColor(x, y);
                    green += c.green() > 100 && c.green() > 2 * c.red() && c.green() > 2 * c.blue();
                }
            return marked ? green > 10 : green == 0;
        }, kTimeoutMs);
        return green;
    };
    ASSERT_EQ(markOnFirstLine(u"list-refused-before.png"_qs, false), 0);
    clickToolbar2(form(), u"次のファイル"_qs);
    ASSERT_GT(markOnFirstLine(u"list-refused-playing.png"_qs, true), 10);

    ASSERT_TRUE(QFile::remove(folder.filePath(u"b.wav"_qs)));
    bool refused = false;
    test::whenModalShown([&](QWidget* modal) {
        refused = true;
        test::dismiss(modal);
    });
    const QPoint second = list->visualRect(list->model()->index(1, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return refused; }, kTimeoutMs));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);  // the selection off the first line
    for (int row = 0; row < 2; ++row)
        EXPECT_FALSE(list->model()->index(row, 0).data(PlaylistModel::kCurrentRole).toBool()) << row;
    EXPECT_EQ(markOnFirstLine(u"list-refused-after.png"_qs, false), 0);
}

// The tooltip on show, if any.
QWidget* shownTip()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->inherits("QTipLabel") && w->isVisible())
            return w;
    }
    return nullptr;
}

// Adds a line too long for the list, then one that fits; returns the long file's name.
QString addLongAndShortLines(Playlist& playlist)
{
    const QString longName = QString(u"長い名前の映像ファイル"_qs).repeated(6) + u".mpg"_qs;
    playlist.ListAdd(u"/media/"_qs + longName);
    playlist.ListAdd(u"/media/short.mpg"_qs);
    return longName;
}

// A line too long for the list shows its whole text as a tooltip; one that fits shows none.
TEST_F(Window, LongLinesShowTheirWholeNameAsATooltip)
{
    const QString longName = addLongAndShortLines(program.playlist());
    QListView* list = form().List1();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount() == 2; }, kTimeoutMs));
    struct Case { int row; bool tip; };
    for (const Case c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(c.row);
        QToolTip::hideText();
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, kTimeoutMs));
        const QRect line = list->visualRect(list->model()->index(c.row, 0));
        const QPoint at(line.left() + 20, line.center().y());
        QTest::mouseMove(list->viewport(), at);
        QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &help);
        if (!c.tip) {
            QTest::qWait(500);
            EXPECT_FALSE(QToolTip::isVisible());
            continue;
        }
        ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, kTimeoutMs));
        EXPECT_EQ(QToolTip::text(), u"1  "_qs + longName);
        // The tip is on the screen: its rectangle holds drawn text, not one colour.
        QPointer<QWidget> tip = shownTip();
        ASSERT_NE(tip, nullptr);
        QTest::qWait(200);
        ASSERT_NE(tip, nullptr);  // a tip that hides deletes itself
        const QImage shot = form().screen()->grabWindow(0, tip->x(), tip->y(), tip->width(), tip->height()).toImage();
        QSet<QRgb> colours;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                colours.insert(shot.pixel(x, y));
        EXPECT_GT(colours.size(), 2);
    }
    QToolTip::hideText();
}

// The tip of a long line as the user's own pointer brings it up, after the
// desktop's hover delay: beside the pointer, over the list (on Wayland a
// popup placed by its parent window, the compositor's output read back).
TEST_F(Window, LongLineTipComesUpBesideTheRealPointer)
{
    const QString longName = addLongAndShortLines(program.playlist());
    QListView* list = form().List1();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount() == 2; }, kTimeoutMs));
    QTest::qWait(300);  // drawn, so that the window is found on the screen
    for (const int row : {1, 0}) {
        SCOPED_TRACE(row);
        const QRect line = list->visualRect(list->model()->index(row, 0));
        const QPoint at(line.left() + 20, line.center().y());
        ASSERT_TRUE(test::movePointerTo(list->viewport(), at + QPoint(0, 200)));  // off the lines
        QTest::qWait(300);
        ASSERT_TRUE(test::movePointerTo(list->viewport(), at));
        if (row == 1) {
            QTest::qWait(1500);
            EXPECT_EQ(shownTip(), nullptr);  // a short line shows whole: no tip
            continue;
        }
        ASSERT_TRUE(QTest::qWaitFor([] { return shownTip() != nullptr; }, kTimeoutMs));
        EXPECT_EQ(QToolTip::text(), u"1  "_qs + longName);
        QTest::qWait(300);
        const QPointer<QWidget> tip = shownTip();
        ASSERT_NE(tip, nullptr);
        const std::optional<QPoint> tipAt = test::whereOnScreen(tip);
        const std::optional<QPoint> lineAt = test::whereOnScreen(list->viewport());
        ASSERT_TRUE(lineAt) << "the list is not on the screen";
        ASSERT_TRUE(tipAt) << "the tip is not on the screen";
        const QPoint offset = *tipAt - (*lineAt + at);
        EXPECT_TRUE(offset.x() >= -4 && offset.x() <= 40 && offset.y() >= -4 && offset.y() <= 40)
            << offset.x() << "," << offset.y();
    }
    QToolTip::hideText();
}

} // namespace
} // namespace kinoru
