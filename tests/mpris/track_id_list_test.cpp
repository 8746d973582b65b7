// Track ids follow their entries through additions, removals and the clearing.
#include "mpris/TrackIdList.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace kinoru {
namespace {

using Kind = TrackIdList::Edit::Kind;

std::vector<quint64> ids(const TrackIdList& list)
{
    std::vector<quint64> all;
    for (qint32 i = 0; i < list.size(); ++i)
        all.push_back(list.idAt(i));
    return all;
}

std::vector<TrackIdList::Edit> follow(TrackIdList& list, const QStringList& paths)
{
    const std::vector<QString> v(paths.begin(), paths.end());
    return list.follow(v);
}

TEST(TrackIdList, IdsStayWithTheirEntriesAsOthersComeAndGo)
{
    TrackIdList list;
    auto edits = follow(list, {"a", "b", "c", "d"});
    ASSERT_EQ(edits.size(), 4u);
    EXPECT_EQ(ids(list), (std::vector<quint64>{1, 2, 3, 4}));
    EXPECT_EQ(edits[0].kind, Kind::Added);
    EXPECT_EQ(edits[0].afterId, 0u);
    EXPECT_EQ(edits[3].afterId, 3u);

    // The second removed: the entries behind it keep their ids, not their slots'.
    edits = follow(list, {"a", "c", "d"});
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0].kind, Kind::Removed);
    EXPECT_EQ(edits[0].id, 2u);
    EXPECT_EQ(ids(list), (std::vector<quint64>{1, 3, 4}));
    EXPECT_EQ(list.indexOf(3), 1);
    EXPECT_EQ(list.indexOf(2), -1);

    // The first and the last removed.
    follow(list, {"c", "d"});
    edits = follow(list, {"c"});
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0].id, 4u);

    // An entry added again is a new entry with a new id.
    edits = follow(list, {"c", "d"});
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0].kind, Kind::Added);
    EXPECT_EQ(edits[0].id, 5u);
    EXPECT_EQ(edits[0].afterId, 3u);

    // Cleared: one replacement, and ids never come back.
    edits = follow(list, {});
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0].kind, Kind::Replaced);
    EXPECT_EQ(list.size(), 0);
    EXPECT_TRUE(follow(list, {}).empty());
    follow(list, {"a"});
    EXPECT_EQ(ids(list), (std::vector<quint64>{6}));
}

TEST(TrackIdList, RemovalAmongEqualPathsKeepsTheOthersInOrder)
{
    TrackIdList list;
    follow(list, {"x", "x", "x", "y"});
    const auto edits = follow(list, {"x", "x", "y"});
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0].kind, Kind::Removed);
    EXPECT_EQ(list.size(), 3);
    EXPECT_EQ(list.idAt(2), 4u);  // "y" kept its id
    EXPECT_EQ(list.idAt(3), 0u);
    EXPECT_EQ(list.idAt(-1), 0u);
}

TEST(TrackIdList, AnEntryReplacedInPlaceGetsANewId)
{
    TrackIdList list;
    follow(list, {"a", "b", "c"});
    const auto edits = follow(list, {"a", "z", "c"});
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_EQ(edits[0].kind, Kind::Removed);
    EXPECT_EQ(edits[0].id, 2u);
    EXPECT_EQ(edits[1].kind, Kind::Added);
    EXPECT_EQ(edits[1].afterId, 1u);
    EXPECT_EQ(ids(list), (std::vector<quint64>{1, 4, 3}));
}

} // namespace
} // namespace kinoru
