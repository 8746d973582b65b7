// The cost of a 10000-file folder import on the playlist: 10000 ListAdd calls into
// an empty store with Kinoru's list model, and the one hand-over to the view at the
// end of the import's event. bench/import_folder_bench adds the listing and a view.
#include "BenchmarkMain.h"

#include "playlist/Playlist.h"
#include "playlist/PlaylistModel.h"
#include "playlist/PlaylistStore.h"

#include <QCoreApplication>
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

} // namespace

int main(int argc, char** argv)
{
    return kinoru::runBenchmarks<QCoreApplication>(argc, argv);
}
