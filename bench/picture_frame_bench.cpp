// What each video frame costs the window's thread: libmpv's software render
// into the picture's image, and the paint of that image into the window's
// buffer, at 1080p and 4K, the picture's area the clip's own size. The time
// is the GUI thread's CPU time per frame drawn, over 2 s of playing; the
// process's, decoding and libmpv's scaler threads with it, is a counter.
//   xvfb-run -a -s "-screen 0 3900x2300x24" build/bench/picture_frame_bench
// Media: MPEG-2 clips of testsrc2 at 25 frames a second, made here.
#include "BenchmarkMain.h"

#include "fixtures/TestMedia.h"
#include "playback/MediaPlayerWidget.h"
#include "playback/MpvRenderView.h"
#include "playback/PlayerControlsBar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <time.h>

namespace kinoru {
namespace {

double cpuSeconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void BM_PictureFrame(benchmark::State& state)
{
    const int height = int(state.range(0));
    const int width = height * 16 / 9;
    static QTemporaryDir media;
    const QString clip = media.filePath(QStringLiteral("clip-%1.mpg").arg(height));
    if (!test::runFfmpeg({"-f", "lavfi", "-i", QStringLiteral("testsrc2=size=%1x%2:rate=25:duration=10").arg(width).arg(height),
                          "-c:v", "mpeg2video", "-q:v", "6", "-f", "mpeg", clip})) {
        state.SkipWithError("cannot make the clip");
        return;
    }
    QWidget window;
    auto* player = new MediaPlayerWidget(&window);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("window not exposed");
        return;
    }
    player->setFileName(clip);
    if (!QTest::qWaitFor([&] { return player->engine().isVideoShown(); }, 30000)) {
        state.SkipWithError("the clip does not play");
        return;
    }
    // The picture's area exactly the clip's size, the bar below it.
    const int bar = player->controlsBar()->height();
    window.resize(width, height + bar);
    player->setGeometry(0, 0, width, height + bar);
    if (!QTest::qWaitFor([&] { return player->renderView()->size() == QSize(width, height) && player->engine().position() > 1.0; }, 30000)) {
        state.SkipWithError("the picture's area does not reach the clip's size");
        return;
    }
    int frames = 0;
    QObject::connect(player->renderView(), &MpvRenderView::frameDrawn, [&] { ++frames; });
    for (auto _ : state) {
        frames = 0;
        const double before = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        const double processBefore = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        QElapsedTimer wall;
        wall.start();
        while (wall.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const double cpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - before;
        const double processCpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processBefore;
        if (frames == 0) {
            state.SkipWithError("no frame drawn");
            return;
        }
        state.SetIterationTime(cpu / frames);
        state.counters["frames_per_s"] = frames / (double(wall.elapsed()) / 1000.0);
        state.counters["process_ms_per_frame"] = processCpu * 1000.0 / frames;
    }
}
BENCHMARK(BM_PictureFrame)->ArgName("height")->Arg(1080)->Arg(2160)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace kinoru

int main(int argc, char** argv)
{
    return kinoru::runBenchmarks<QApplication>(argc, argv);
}
