/*
 * Checks the store's slots and the list's lines after adds, removals, clears and a refresh made
 * through Playlist. Entries fill slots 1 to lngFileCount without gaps, while slot 0 and the slots
 * past the count stay empty. A successful edit rewrites the lines from the slots; a refused add or
 * a removal with no selection touches neither. lngNowIndex is a slot number that these edits leave
 * alone, even when its slot becomes empty.
 */
#include "fixtures/RecordingListView.h"
#include "playlist/Playlist.h"
#include "playlist/PlaylistStore.h"

#include <gtest/gtest.h>
#include <memory>

namespace kinoru {
namespace {

using test::RecordingListView;

class PlaylistStoreTest : public ::testing::Test {
protected:
    std::unique_ptr<PlaylistStore> store = std::make_unique<PlaylistStore>();
    RecordingListView list;
    Playlist playlist{*store, list};

    // A failed assertion here leaves only this helper; the calling test runs on.
    void add(std::initializer_list<QString> paths)
    {
        for (const QString& p : paths)
            ASSERT_TRUE(playlist.ListAdd(p));
    }
    // Called with 0 it covers slot 0 too, which no entry may use; otherwise pass the first slot
    // past the last entry.
    void expectSlotsEmptyFrom(qint32 first)
    {
        for (qint32 s = first; s <= kPlaylistCapacity; ++s)
            ASSERT_TRUE(store->strFiles[s].isEmpty()) << "slot " << s;
    }
};

TEST_F(PlaylistStoreTest, StartsEmpty)
{
    EXPECT_EQ(store->lngFileCount, 0);
    EXPECT_EQ(store->lngNowIndex, 0);
    EXPECT_TRUE(list.lines.isEmpty());
    expectSlotsEmptyFrom(0);
}

TEST_F(PlaylistStoreTest, AddWritesNumberedLinesWithoutPadding)
{
    for (int i = 1; i <= 10; ++i)
        ASSERT_TRUE(playlist.ListAdd(QStringLiteral("/movies/m%1.mpg").arg(i)));
    ASSERT_EQ(list.lines.size(), 10);
    EXPECT_EQ(list.lines[0], "1  m1.mpg");
    EXPECT_EQ(list.lines[8], "9  m9.mpg");
    EXPECT_EQ(list.lines[9], "10  m10.mpg");
    EXPECT_EQ(store->strFiles[1], "/movies/m1.mpg");
    EXPECT_EQ(store->lngFileCount, 10);
    EXPECT_EQ(list.clears, 10);  // every edit rebuilds every line
}

TEST_F(PlaylistStoreTest, PathsAreStoredUnchangedDuplicatesAndEmptyIncluded)
{
    // The title is the text after the last separator: an empty path still takes a slot and shows
    // as its number and two spaces, and //root.mpg shows as root.mpg.
    add({"/a/x.mpg", "/a/x.mpg", "", "//root.mpg"});
    EXPECT_EQ(list.lines, QStringList({"1  x.mpg", "2  x.mpg", "3  ", "4  root.mpg"}));
    EXPECT_EQ(store->strFiles[3], "");
    EXPECT_EQ(store->strFiles[4], "//root.mpg");
    EXPECT_EQ(store->lngFileCount, 4);
}

TEST_F(PlaylistStoreTest, RemoveSelectedShiftsTheRestDown)
{
    add({"/A", "/B", "/C"});
    store->lngNowIndex = 2;
    list.selected = 1;
    playlist.ListRemove();
    EXPECT_EQ(store->strFiles[1], "/A");
    EXPECT_EQ(store->strFiles[2], "/C");
    EXPECT_EQ(store->lngFileCount, 2);
    expectSlotsEmptyFrom(3);
    EXPECT_EQ(list.lines, QStringList({"1  A", "2  C"}));
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(store->lngNowIndex, 2);  // a slot number, not moved by edits
}

TEST_F(PlaylistStoreTest, RemoveLastAndOnlyEntries)
{
    add({"/A", "/B"});
    list.selected = 1;
    playlist.ListRemove();
    EXPECT_EQ(list.lines, QStringList({"1  A"}));
    expectSlotsEmptyFrom(2);
    // The first removal dropped the selection, so the remaining line has to be selected again.
    list.selected = 0;
    playlist.ListRemove();
    EXPECT_EQ(store->lngFileCount, 0);
    EXPECT_TRUE(list.lines.isEmpty());
    expectSlotsEmptyFrom(0);
}

// Removing with no line selected once moved the first entry into slot 0 and,
// on an empty list, drove the count to -1.
TEST_F(PlaylistStoreTest, RemoveWithoutSelectionChangesNothing)
{
    playlist.ListRemove();
    EXPECT_EQ(store->lngFileCount, 0);
    // No rebuild took place: the call stopped before it cleared the list.
    EXPECT_EQ(list.clears, 0);

    add({"/A", "/B"});
    list.selected = -1;
    const QStringList before = list.lines;
    playlist.ListRemove();
    EXPECT_EQ(store->lngFileCount, 2);
    EXPECT_TRUE(store->strFiles[0].isEmpty());
    EXPECT_EQ(store->strFiles[1], "/A");
    EXPECT_EQ(list.lines, before);
}

TEST_F(PlaylistStoreTest, ClearEmptiesEntriesAndKeepsPosition)
{
    add({"/A", "/B", "/C"});
    // A position past the three entries is kept as well; clearing does not bring it into range.
    store->lngNowIndex = 5;
    playlist.ListClear();
    EXPECT_EQ(store->lngFileCount, 0);
    EXPECT_TRUE(list.lines.isEmpty());
    expectSlotsEmptyFrom(0);
    EXPECT_EQ(store->lngNowIndex, 5);

    playlist.ListClear();  // on an empty store
    EXPECT_EQ(store->lngFileCount, 0);
    EXPECT_TRUE(list.lines.isEmpty());
}

TEST_F(PlaylistStoreTest, FullPlaylistRefusesMoreAndStaysIntact)
{
    for (int i = 1; i <= kPlaylistCapacity; ++i)
        store->strFiles[i] = QStringLiteral("/f/%1").arg(i);
    store->lngFileCount = kPlaylistCapacity;
    // A refused add must not rebuild the list, so the number of clears is compared after it.
    const int clearsBefore = list.clears;

    EXPECT_FALSE(playlist.ListAdd("/one/too/many"));
    EXPECT_EQ(store->lngFileCount, kPlaylistCapacity);
    EXPECT_EQ(store->strFiles[kPlaylistCapacity], "/f/10000");
    EXPECT_TRUE(store->strFiles[0].isEmpty());
    EXPECT_EQ(list.clears, clearsBefore);

    // The slots were written directly, so the list has no lines until this call.
    playlist.ListRefresh();
    ASSERT_EQ(list.lines.size(), kPlaylistCapacity);
    EXPECT_EQ(list.lines.last(), "10000  10000");
    playlist.ListClear();
    expectSlotsEmptyFrom(0);
    EXPECT_EQ(store->lngFileCount, 0);
}

} // namespace
} // namespace kinoru
