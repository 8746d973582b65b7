/*
 * Plays scripted edits and moves on a four-entry playlist and checks which slot the mark ends on.
 * The playlist's removed and cleared handlers pass edits on to the mark, while the test calls
 * givenCurrent and released itself, standing in for the player's side. Both objects work on one
 * store, so the position is set there before givenCurrent is called.
 */
#include "fixtures/RecordingListView.h"
#include "playlist/PlayingEntry.h"
#include "playlist/Playlist.h"
#include "playlist/PlaylistStore.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace kinoru {
namespace {

using test::RecordingListView;

// Steps on a list of A B C D with the entry in slot 3 (C) given to the player.
enum class Edit { RemoveLine, Clear, Release, GiveCurrent };

struct MarkCase {
    const char* name;
    // Clear and Release ignore the number, so their rows write 0.
    std::vector<std::pair<Edit, qint32>> steps;  // a line (from 0) or a position, where the step takes one
    qint32 marked;                               // slot of the marked line afterwards, 0 for none
    qint32 position;                             // lngNowIndex afterwards: edits never move it
};

class PlayingEntryTest : public testing::TestWithParam<MarkCase> {};

TEST_P(PlayingEntryTest, MarksTheLineWhoseFileThePlayerHolds)
{
    auto store = std::make_unique<PlaylistStore>();
    RecordingListView list;
    Playlist playlist(*store, list);
    PlayingEntry mark(*store);
    std::vector<qint32> told;
    mark.setChangedHandler([&](qint32 slot) { told.push_back(slot); });
    playlist.setRemovedHandler([&](qint32 slot) { mark.removed(slot); });
    playlist.setClearedHandler([&] { mark.cleared(); });
    for (const char* path : {"/m/A.mpg", "/m/B.mpg", "/m/C.mpg", "/m/D.mpg"})
        playlist.ListAdd(QString::fromLatin1(path));
    store->lngNowIndex = 3;
    mark.givenCurrent();
    ASSERT_EQ(mark.slot(), 3);

    for (const auto& [edit, value] : GetParam().steps) {
        switch (edit) {
        case Edit::RemoveLine:
            list.selected = qint16(value);
            playlist.ListRemove();
            break;
        case Edit::Clear:
            playlist.ListClear();
            break;
        case Edit::Release:
            mark.released();
            break;
        case Edit::GiveCurrent:
            // givenCurrent takes no slot, so the new position has to be in the store first.
            store->lngNowIndex = value;
            mark.givenCurrent();
            break;
        }
    }
    EXPECT_EQ(mark.slot(), GetParam().marked);
    EXPECT_EQ(store->lngNowIndex, GetParam().position);
    // Where nothing is removed, the last call is still the 3 told by the first givenCurrent, which
    // back() relies on.
    EXPECT_EQ(told.back(), GetParam().marked);  // the list was told of the last change
}

INSTANTIATE_TEST_SUITE_P(
    Steps, PlayingEntryTest,
    testing::Values(
        MarkCase{"RemovingALineBeforeItMovesItUp", {{Edit::RemoveLine, 0}}, 2, 3},
        MarkCase{"RemovingTheMarkedLineLeavesNone", {{Edit::RemoveLine, 2}}, 0, 3},
        MarkCase{"RemovingALineAfterItKeepsIt", {{Edit::RemoveLine, 3}, {Edit::RemoveLine, 0}}, 2, 3},
        MarkCase{"NoSelectionRemovesNothing", {{Edit::RemoveLine, -1}}, 3, 3},
        MarkCase{"ClearingLeavesNone", {{Edit::Clear, 0}}, 0, 3},
        MarkCase{"ClosingLeavesNone", {{Edit::Release, 0}}, 0, 3},
        MarkCase{"AMoveToAnEmptySlotMarksNone", {{Edit::RemoveLine, 3}, {Edit::GiveCurrent, 4}}, 0, 4},
        MarkCase{"AMoveMarksTheNewLine", {{Edit::GiveCurrent, 1}}, 1, 1},
        MarkCase{"AMoveIntoAClearedListMarksNone", {{Edit::Clear, 0}, {Edit::GiveCurrent, 2}}, 0, 2}),
    [](const testing::TestParamInfo<MarkCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kinoru
