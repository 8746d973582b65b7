// A double-click on the list's last line, read back from the screen: the line
// played is the one highlighted, and no row moves when its bold mark comes,
// in a list too short for a scroll bar and in one of 2000 lines scrolled to
// its end.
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

struct ListCase {
    const char* name;
    int lines;
};

class LastRowHighlight : public testing::TestWithParam<ListCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_media.isValid());
        m_file = m_media.filePath(QStringLiteral("tone.wav"));
        ASSERT_TRUE(test::writeWav(m_file, 30.0));
        form().resize(760, 520);
        form().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
    }

    Form1& form() { return m_app.form(); }
    QListView* list() { return form().List1(); }
    QRect lineRect(int row) { return list()->visualRect(list()->model()->index(row, 0)); }

    // The first and last y of the viewport's pixels in the highlight colour, at
    // the right end of the lines, where no text is drawn.
    std::pair<int, int> highlightedSpan()
    {
        QTest::qWait(50);
        QApplication::processEvents();
        const QImage shot = test::onScreen(list()->viewport());
        const QColor highlight = list()->palette().color(QPalette::Active, QPalette::Highlight);
        const int x = shot.width() - 4;
        int from = -1;
        int to = -1;
        for (int y = 0; y < shot.height(); ++y) {
            const QColor c = shot.pixelColor(x, y);
            if (std::abs(c.red() - highlight.red()) + std::abs(c.green() - highlight.green())
                    + std::abs(c.blue() - highlight.blue())
                < 30) {
                if (from < 0)
                    from = y;
                to = y;
            }
        }
        return {from, to};
    }

    QTemporaryDir m_media;
    QString m_file;
    Composition m_app;
};

TEST_P(LastRowHighlight, TheDoubleClickedLastLineIsHighlightedAndNoRowMoves)
{
    const int lines = GetParam().lines;
    for (int i = 0; i < lines; ++i)
        ASSERT_TRUE(m_app.playlist().ListAdd(m_file));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list()->model()->rowCount() == lines; }, 10000));
    list()->scrollToBottom();
    QApplication::processEvents();
    const int last = lines - 1;
    const QRect before = lineRect(last);
    ASSERT_TRUE(list()->viewport()->rect().contains(before)) << "the last line is in sight";
    EXPECT_EQ(list()->verticalScrollBar()->isVisible(), lines > 3);

    // The line above is selected first, so the double-click has to move the highlight.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, lineRect(last - 1).center());
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, before.center());
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, before.center());
    ASSERT_EQ(m_app.store().lngNowIndex, lines);

    EXPECT_EQ(lineRect(last), before) << "the marked line kept its place and height";
    EXPECT_EQ(lineRect(last - 1).bottom() + 1, before.top());
    EXPECT_EQ(highlightedSpan(), std::make_pair(before.top(), before.bottom()));
    EXPECT_EQ(list()->currentIndex().row(), last);
}

INSTANTIATE_TEST_SUITE_P(Lists, LastRowHighlight,
                         testing::Values(ListCase{"ThreeLinesNoScrollBar", 3}, ListCase{"TwoThousandScrolledToTheEnd", 2000}),
                         [](const testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kinoru
