// What a media panel's read of the list costs at 10,000 lines: Get Tracks and
// GetTracksMetadata of a few ids, each a round trip over a private session bus
// to the program's media controls. Tracks is kept from the entries' ids until
// the next edit, so a read costs the answer's marshalling, not a pass over the list.
#include "BenchmarkMain.h"

#include "mpris/MprisClient.h"
#include "fixtures/PrivateSessionBus.h"
#include "mainwindow/Composition.h"

#include <QApplication>
#include <QTest>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace kinoru;
using namespace Qt::StringLiterals;

struct Rig {
    test::PrivateSessionBus bus;
    std::unique_ptr<Composition> program;
    std::unique_ptr<test::MprisClient> client;
    QList<QDBusObjectPath> ids;

    Rig()
    {
        program = std::make_unique<Composition>();
        for (int i = 1; i <= kPlaylistCapacity; ++i)
            program->playlist().ListAdd(u"/home/user/Videos/Holiday 2026/clip%1.mpg"_s.arg(i, 5, 10, QChar('0')));
        program->mediaControlsBackend().start();
        program->mediaControls().registerOn(bus.connect(u"player"_s));
        QTest::qWaitFor([&] { return !program->mediaControls().serviceName().isEmpty(); }, 10000);
        client = std::make_unique<test::MprisClient>(bus.connect(u"client"_s), program->mediaControls().serviceName());
        ids = client->get(test::kTrackListInterface, u"Tracks"_s).value<QList<QDBusObjectPath>>();
    }
};

Rig& rig()
{
    static Rig instance;
    return instance;
}

void BM_GetTracksAt10000Lines(benchmark::State& state)
{
    Rig& r = rig();
    if (r.ids.size() != kPlaylistCapacity) {
        state.SkipWithError("the media controls did not answer");
        return;
    }
    for (auto _ : state) {
        const QVariant tracks = r.client->get(test::kTrackListInterface, u"Tracks"_s);
        benchmark::DoNotOptimize(tracks);
    }
}
BENCHMARK(BM_GetTracksAt10000Lines)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_GetTracksMetadataOfTenAt10000Lines(benchmark::State& state)
{
    Rig& r = rig();
    if (r.ids.size() != kPlaylistCapacity) {
        state.SkipWithError("the media controls did not answer");
        return;
    }
    QList<QDBusObjectPath> asked;
    for (int i = 0; i < 10; ++i)
        asked << r.ids[i * 997];
    for (auto _ : state) {
        const QDBusMessage reply =
            r.client->call(test::kTrackListInterface, u"GetTracksMetadata"_s, {QVariant::fromValue(asked)});
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(BM_GetTracksMetadataOfTenAt10000Lines)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char** argv)
{
    return kinoru::runBenchmarks<QApplication>(argc, argv);
}
