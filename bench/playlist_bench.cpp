// The cost of a 10000-file folder import on the playlist: 10000 ListAdd calls into
// an empty store, each clearing and re-appending every line (50,005,000 lines in all),
// with Kinoru's list model and, for comparison, a naive list of one QString per line.
#include "playlist/ListView.h"
#include "playlist/Playlist.h"
#include "playlist/PlaylistModel.h"
#include "playlist/PlaylistStore.h"

#include <QCoreApplication>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace kinoru;

class NaiveListView : public ListView {
public:
    QStringList lines;
    void Clear() override { lines.clear(); }
    void AddItem(QStringView text) override { lines.append(text.toString()); }
    qint16 ListCount() const override { return qint16(lines.size()); }
    qint16 ListIndex() const override { return -1; }
};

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
        model.flush();  // the one repaint at the end of the import's event
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["lines"] = 50005000;
}
BENCHMARK(BM_Import10000IntoListModel)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Import10000IntoNaiveList(benchmark::State& state)
{
    const QStringList paths = importPaths();
    for (auto _ : state) {
        auto store = std::make_unique<PlaylistStore>();
        NaiveListView list;
        Playlist playlist(*store, list);
        for (const QString& p : paths)
            playlist.ListAdd(p);
        benchmark::DoNotOptimize(list.lines.size());
    }
}
BENCHMARK(BM_Import10000IntoNaiveList)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
