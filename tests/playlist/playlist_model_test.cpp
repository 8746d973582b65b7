/*
 * Drives the real list model through Playlist and checks what a view sees and when. An edit
 * changes ListCount and ListIndex at once, but the rows stay as they were until a flush, which
 * comes from the event loop or from calling flush. Tests therefore process events or flush before
 * they read new rows or select one. Slots and the current entry count from 1, rows from 0.
 */
#include "playlist/Playlist.h"
#include "playlist/PlaylistModel.h"
#include "playlist/PlaylistStore.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace kinoru {
namespace {

class PlaylistModelTest : public ::testing::Test {
protected:
    // Declared first because the tester and the playlist below refer to it; members are destroyed
    // in reverse order, so it outlives them.
    PlaylistModel model;
    // Watches the model's signals during each test and aborts the program on an inconsistent one.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    std::unique_ptr<PlaylistStore> store = std::make_unique<PlaylistStore>();
    Playlist playlist{*store, model};

    // The row must already have been told to the view: until then index(row) is invalid and
    // selects nothing.
    void select(int row)
    {
        model.selectionModel()->select(model.index(row), QItemSelectionModel::ClearAndSelect);
    }
};

TEST_F(PlaylistModelTest, ViewLearnsOfAWholeImportOnceAtTheEndOfTheTurn)
{
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    for (int i = 1; i <= 300; ++i)
        playlist.ListAdd(QStringLiteral("/media/clip%1.mpg").arg(i));

    // The store's side answers at once; the view has not been told yet.
    EXPECT_EQ(model.ListCount(), 300);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(resets.count(), 0);

    QCoreApplication::processEvents();
    EXPECT_EQ(resets.count(), 1);
    ASSERT_EQ(model.rowCount(), 300);
    EXPECT_EQ(model.index(0).data().toString(), "1  clip1.mpg");
    EXPECT_EQ(model.index(299).data().toString(), "300  clip300.mpg");

    QCoreApplication::processEvents();
    EXPECT_EQ(resets.count(), 1);  // nothing changed, nothing told
}

TEST_F(PlaylistModelTest, SelectionIsTheListIndexAndEveryEditDropsIt)
{
    playlist.ListAdd("/a/A");
    playlist.ListAdd("/a/B");
    playlist.ListAdd("/a/C");
    EXPECT_EQ(model.ListIndex(), -1);
    QCoreApplication::processEvents();
    select(1);
    EXPECT_EQ(model.ListIndex(), 1);

    playlist.ListRemove();
    EXPECT_EQ(model.ListIndex(), -1);  // at once, before the view is told
    // B left slot 2, so C moved down into it from slot 3.
    EXPECT_EQ(store->strFiles[2], "/a/C");
    QCoreApplication::processEvents();
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.index(1).data().toString(), "2  C");
    EXPECT_FALSE(model.selectionModel()->hasSelection());
}

TEST_F(PlaylistModelTest, AClearedListWithAPendingFlushHasNoSelection)
{
    playlist.ListAdd("/a/A");
    QCoreApplication::processEvents();
    select(0);
    // Clears the model directly: the view still has its selected row, yet ListIndex must already
    // answer -1.
    model.Clear();
    EXPECT_EQ(model.ListCount(), 0);
    EXPECT_EQ(model.ListIndex(), -1);
    QCoreApplication::processEvents();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(PlaylistModelTest, UndecodableBytesShowAsTheReplacementCharacter)
{
    const QString path = QString("/m/") + QChar(0xDC82) + QChar(0xDCA0) + ".mp3";
    playlist.ListAdd(path);
    playlist.ListAdd(QStringLiteral("/m/音楽.mp3"));
    model.flush();
    EXPECT_EQ(model.index(0).data().toString(), QString("1  ") + QChar(0xFFFD) + QChar(0xFFFD) + ".mp3");
    EXPECT_EQ(model.index(1).data().toString(), QStringLiteral("2  音楽.mp3"));
    EXPECT_EQ(store->strFiles[1], path);  // the store keeps the exact name
}

TEST_F(PlaylistModelTest, CurrentEntryIsMarkedWithoutTouchingTextOrSelection)
{
    for (const char* path : {"/a/A", "/a/B", "/a/C"})
        playlist.ListAdd(path);
    model.flush();
    select(0);
    // Gathers all marked rows, so a mark left behind on the old row would show up as a second
    // number.
    const auto marked = [&] {
        QList<int> rows;
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.index(row).data(PlaylistModel::kCurrentRole).toBool())
                rows << row;
        }
        return rows;
    };
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Slot 2 is row 1. With no entry marked before, only one row changes; the move to slot 3 then
    // signals row 1 and row 2, which makes three signals.
    model.setCurrentEntry(2);
    EXPECT_EQ(marked(), QList<int>{1});
    EXPECT_EQ(model.index(1).data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("再生中"));
    EXPECT_FALSE(model.index(0).data(Qt::AccessibleDescriptionRole).isValid());
    model.setCurrentEntry(3);
    EXPECT_EQ(marked(), QList<int>{2});
    // The row left and the row reached are redrawn; nothing else changes.
    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(changed.at(1).at(0).value<QModelIndex>().row(), 1);
    EXPECT_EQ(changed.at(2).at(0).value<QModelIndex>().row(), 2);
    EXPECT_EQ(model.index(2).data().toString(), "3  C");
    EXPECT_EQ(model.ListIndex(), 0);

    // Slot numbers beyond the list mark nothing, until the list grows to them.
    model.setCurrentEntry(5);
    // With three entries slot 5 has no row; D then becomes slot 4 and E slot 5, which is row 4.
    EXPECT_TRUE(marked().isEmpty());
    playlist.ListAdd("/a/D");
    playlist.ListAdd("/a/E");
    model.flush();
    EXPECT_EQ(marked(), QList<int>{4});
}

TEST_F(PlaylistModelTest, FullPlaylistShowsEveryLine)
{
    // Slots are filled directly, since adding one by one would write the whole list anew for each
    // entry; ListRefresh then brings the lines to the model.
    for (int i = 1; i <= kPlaylistCapacity; ++i)
        store->strFiles[i] = QStringLiteral("/f/%1.mpg").arg(i);
    store->lngFileCount = kPlaylistCapacity;
    playlist.ListRefresh();
    EXPECT_EQ(model.ListCount(), kPlaylistCapacity);
    model.flush();
    ASSERT_EQ(model.rowCount(), kPlaylistCapacity);
    EXPECT_EQ(model.index(9999).data().toString(), "10000  10000.mpg");
}

} // namespace
} // namespace kinoru
