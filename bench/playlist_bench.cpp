// The cost of a 10000-file folder import on the playlist: 10000 ListAdd calls into
// an empty store with Kinoru's list model, and the one hand-over to the view at the
// end of the import's event, as a view shown in a window reads it.
#include "playlist/Playlist.h"
#include "playlist/PlaylistModel.h"
#include "playlist/PlaylistStore.h"

#include <QApplication>
#include <QListView>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace kinoru;

QStringList importPaths()
{
    QStringList paths;
    for (int i = 1; i <= kPlaylistCapacity; ++i)
        paths << QStringLiteral("/home/user/Videos/Holiday 2026/clip%1.mpg").arg(i, 5, 10, QChar('0'));
    return paths;
}

// Into the model alone.
void BM_Import10000IntoListModel(benchmark::State& state)
{
    const QStringList paths = importPaths();
    for (auto _ : state) {
        auto store = std::make_unique<PlaylistStore>();
        PlaylistModel model;
        Playlist playlist(*store, model);
        for (const QString& p : paths)
            playlist.ListAdd(p);
        model.flush();  // the one hand-over at the end of the import's event
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_Import10000IntoListModel)->Unit(benchmark::kMillisecond)->Iterations(20);

// Into the model with the window's kind of list view on it, until the view has
// laid out its rows and drawn the last one.
void BM_Import10000IntoShownList(benchmark::State& state)
{
    const QStringList paths = importPaths();
    for (auto _ : state) {
        auto store = std::make_unique<PlaylistStore>();
        PlaylistModel model;
        QListView view;
        view.setUniformItemSizes(true);
        view.setModel(&model);
        view.setSelectionModel(model.selectionModel());
        view.resize(300, 400);
        view.show();
        QApplication::processEvents();
        Playlist playlist(*store, model);
        for (const QString& p : paths)
            playlist.ListAdd(p);
        model.flush();
        view.scrollToBottom();
        view.viewport()->repaint();
        benchmark::DoNotOptimize(view.indexAt(QPoint(1, 1)).row());
    }
}
BENCHMARK(BM_Import10000IntoShownList)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
