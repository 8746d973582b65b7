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
    PlaylistModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    std::unique_ptr<PlaylistStore> store = std::make_unique<PlaylistStore>();
    Playlist playlist{*store, model};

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

TEST_F(PlaylistModelTest, FullPlaylistShowsEveryLine)
{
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
