#include "mainwindow/PlayingEntryFollower.h"
#include "playlist/Playlist.h"
#include "playlist/PlaylistModel.h"
#include "playlist/PlaylistStore.h"

#include <QListView>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace kinoru {
namespace {

using namespace std::chrono_literals;

// A list of 300 lines in a window, followed with a short hold after the user's scroll.
class FollowerTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (int n = 1; n <= 300; ++n)
            m_playlist.ListAdd(QStringLiteral("/m/%1.mpg").arg(n));
        m_model.flush();
        m_view.setModel(&m_model);
        m_view.resize(200, 150);
        m_view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
    }

    // Marks the slot as navigation does, and waits for the list to scroll.
    void moveMark(qint32 slot)
    {
        m_model.setCurrentEntry(slot);
        m_follower.follow(slot);
        QTest::qWait(50);
    }
    bool inSight(qint32 slot)
    {
        return m_view.viewport()->rect().contains(m_view.visualRect(m_model.index(slot - 1)));
    }

    std::unique_ptr<PlaylistStore> m_store = std::make_unique<PlaylistStore>();
    PlaylistModel m_model;
    Playlist m_playlist{*m_store, m_model};
    QListView m_view;
    PlayingEntryFollower m_follower{m_view, m_model, 1000ms};
};

TEST_F(FollowerTest, FollowsAgainOnceTheHoldAfterTheUsersScrollIsOver)
{
    moveMark(250);
    EXPECT_TRUE(inSight(250));

    // The user takes the scroll bar to the top: the list stays there a while.
    m_view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    moveMark(251);
    EXPECT_FALSE(inSight(251));
    EXPECT_EQ(m_view.verticalScrollBar()->value(), 0);

    // Keys that move through the list count as the user's scroll too.
    QTest::qWait(1200);
    QTest::keyClick(&m_view, Qt::Key_Home);
    moveMark(252);
    EXPECT_FALSE(inSight(252));

    QTest::qWait(1200);
    moveMark(253);
    EXPECT_TRUE(inSight(253));
}

} // namespace
} // namespace kinoru
