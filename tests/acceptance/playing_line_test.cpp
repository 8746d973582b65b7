// The list as a user meets it while files play, read from the screen: the rows
// keep their height when the mark comes and goes, the highlight stays where the
// user clicked, the play mark stands only on a line whose file the player holds,
// and the list scrolls to that line unless the user has just scrolled it.
#include "fixtures/ScreenGrab.h"
#include "fixtures/TestMedia.h"
#include "mainwindow/Composition.h"
#include "mainwindow/Form1.h"

#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;

bool isPlayGreen(const QColor& c)
{
    return c.green() >= 100 && c.green() >= c.red() + 50 && c.green() >= c.blue() + 50;
}

class PlayingLine : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_media.isValid());
        for (const char* name : {"a.wav", "b.wav", "c.wav"})
            ASSERT_TRUE(test::writeWav(m_media.filePath(QString::fromLatin1(name)), 30.0));
        form().resize(760, 520);
        form().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
    }

    Form1& form() { return m_app.form(); }
    QListView* list() { return form().List1(); }
    QString media(const char* name) const { return m_media.filePath(QString::fromLatin1(name)); }

    // Appends the files and waits until the list shows them all.
    void add(std::initializer_list<const char*> names, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            for (const char* name : names)
                ASSERT_TRUE(m_app.playlist().ListAdd(media(name)));
        }
        const int count = m_app.store().lngFileCount;
        ASSERT_TRUE(QTest::qWaitFor([&] { return list()->model()->rowCount() == count; }, 10000));
    }

    QRect lineRect(int row) { return list()->visualRect(list()->model()->index(row, 0)); }

    void doubleClick(int row)
    {
        const QPoint at = lineRect(row).center();
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, at);
    }

    void select(int row)
    {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, lineRect(row).center());
    }

    // The list's lines as the screen shows them, once the view has drawn.
    QImage shownList()
    {
        QTest::qWait(50);
        QApplication::processEvents();
        return test::onScreen(list()->viewport());
    }

    // The rows (from 0) whose line shows green play-mark pixels.
    std::vector<int> markedRows()
    {
        const QImage shot = shownList();
        std::vector<int> rows;
        for (int row = 0; row < list()->model()->rowCount(); ++row) {
            const QRect line = lineRect(row).intersected(shot.rect());
            int green = 0;
            for (int y = line.top(); y <= line.bottom(); ++y) {
                for (int x = line.left(); x <= line.right(); ++x)
                    green += isPlayGreen(shot.pixelColor(x, y));
            }
            if (green >= 4)
                rows.push_back(row);
        }
        return rows;
    }

    QTemporaryDir m_media;
    Composition m_app;
};

// The bold mark on the last line made every row 2 px taller, so the whole list
// jumped, and the highlight of a double-click on the last row fell on the row above.
TEST_F(PlayingLine, RowsKeepTheirHeightAndTheHighlightStaysOnTheDoubleClickedLastRow)
{
    add({"a.wav", "b.wav", "c.wav"});
    const int height = lineRect(0).height();
    ASSERT_GT(height, 0);

    doubleClick(2);
    ASSERT_EQ(m_app.store().lngNowIndex, 3);
    const QImage shot = shownList();
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(lineRect(row).top(), row * height) << row;
        EXPECT_EQ(lineRect(row).height(), height) << row;
    }
    // The highlight colour, on the screen, fills the last line and no other.
    const QColor highlight = list()->palette().color(QPalette::Active, QPalette::Highlight);
    const int x = shot.width() - list()->verticalScrollBar()->width() - 4;
    int highlightedFrom = -1;
    int highlightedTo = -1;
    for (int y = 0; y < shot.height(); ++y) {
        const QColor c = shot.pixelColor(x, y);
        if (std::abs(c.red() - highlight.red()) + std::abs(c.green() - highlight.green())
                + std::abs(c.blue() - highlight.blue()) < 30) {
            if (highlightedFrom < 0)
                highlightedFrom = y;
            highlightedTo = y;
        }
    }
    EXPECT_EQ(highlightedFrom, 2 * height);
    EXPECT_EQ(highlightedTo, 3 * height - 1);
    EXPECT_EQ(markedRows(), std::vector<int>{2});
    shot.save(test::testOutputDir() + u"/playing-line.png"_s);
}

// The mark stayed on a line that did not play: after the playing entry was
// removed it moved to the entry that took its slot; after すべて削除 and new
// additions it stood on a new line; after 閉じる it stayed.
TEST_F(PlayingLine, MarksOnlyTheLineWhoseFileThePlayerHolds)
{
    add({"a.wav", "b.wav", "c.wav"});
    doubleClick(1);
    ASSERT_EQ(markedRows(), std::vector<int>{1});

    // Removing a line before it: the mark moves up with its entry.
    select(0);
    m_app.playlist().ListRemove();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list()->model()->rowCount() == 2; }, 10000));
    EXPECT_EQ(markedRows(), std::vector<int>{0});

    // Removing the playing line: the file plays on, no line is marked.
    select(0);
    m_app.playlist().ListRemove();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list()->model()->rowCount() == 1; }, 10000));
    EXPECT_EQ(markedRows(), std::vector<int>{});
    EXPECT_EQ(m_app.store().lngNowIndex, 2);  // the slot rule of the position stands

    // Cleared and filled again: nothing new plays, nothing is marked.
    doubleClick(0);
    ASSERT_EQ(markedRows(), std::vector<int>{0});
    m_app.playlist().ListClear();
    add({"a.wav", "b.wav", "c.wav"});
    EXPECT_EQ(markedRows(), std::vector<int>{});

    // The next file plays (slot 2, after the slot the position kept): its line is marked.
    m_app.navigation().PlayNext();
    ASSERT_EQ(m_app.store().lngNowIndex, 2);
    EXPECT_EQ(markedRows(), std::vector<int>{1});

    // 閉じる: the player holds no file, no line is marked.
    m_app.dispatcher().Toolbar2_ButtonClick(u"閉じる"_s);
    EXPECT_EQ(markedRows(), std::vector<int>{});
}

// In a long list the mark went off the screen after a run of 次のファイル.
TEST_F(PlayingLine, FollowsThePlayingLineUnlessTheUserHasJustScrolled)
{
    add({"a.wav", "b.wav", "c.wav"}, 100);
    const auto markInSight = [&] {
        const QRect line = lineRect(m_app.store().lngNowIndex - 1);
        return list()->viewport()->rect().contains(line);
    };
    for (int i = 0; i < 50; ++i)
        m_app.dispatcher().Toolbar2_ButtonClick(u"次のファイル"_s);
    ASSERT_EQ(m_app.store().lngNowIndex, 50);
    ASSERT_TRUE(QTest::qWaitFor(markInSight, 5000));
    EXPECT_EQ(markedRows().size(), 1u);

    // The user scrolls to the end: the list stays there while the next files play.
    QScrollBar* bar = list()->verticalScrollBar();
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    const int scrolledTo = bar->value();
    ASSERT_GT(scrolledTo, 0);
    m_app.dispatcher().Toolbar2_ButtonClick(u"次のファイル"_s);
    QTest::qWait(200);
    EXPECT_EQ(bar->value(), scrolledTo);
    EXPECT_FALSE(markInSight());
    EXPECT_EQ(markedRows(), std::vector<int>{});
}

} // namespace
} // namespace kinoru
