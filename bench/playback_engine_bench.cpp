// The player component on real media: the time from giving a file to its first
// frame on screen, and the gap of an automatic advance (end of one file, through
// the end-of-media event and PlayNext, to the first frame of the next).
// It also times the component's teardown right after a file's end, and the
// advance in a folder of 3 files against one of 10000 (what libmpv looks for
// beside a file must not grow with the folder).
// bench/playback_vs_mpv.sh runs this beside the mpv command line on the same files.
// Media: $KINORU_BENCH_MEDIA/{first,a,b}.mpg, made here when that is not set.
#include "BenchmarkMain.h"

#include "fixtures/NoMenu.h"
#include "fixtures/RecordingListView.h"
#include "fixtures/TestMedia.h"
#include "playback/MediaPlayerWidget.h"
#include "playback/MpvRenderView.h"
#include "playback/PlaybackControl.h"
#include "playlist/Navigation.h"
#include "playlist/PlaylistStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>
#include <unistd.h>

namespace kinoru {
namespace {

QString mediaDir()
{
    static QTemporaryDir made;
    static const QString dir = [] {
        const QString given = qEnvironmentVariable("KINORU_BENCH_MEDIA");
        if (!given.isEmpty())
            return given;
        test::makeVideo(made.filePath("first.mpg"), 3);
        test::makeVideo(made.filePath("a.mpg"), 0.5);
        test::makeVideo(made.filePath("b.mpg"), 3);
        return made.path();
    }();
    return dir;
}

// A top-level window holding the player as the main window does, 800x600.
struct Host {
    Host()
    {
        window.resize(840, 640);
        player = new MediaPlayerWidget(&window);
        player->setGeometry(20, 20, 800, 600);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("window not exposed");
    }
    QWidget window;
    MediaPlayerWidget* player;
};

// Runs the event loop until the first frame of the file just given has reached the screen.
bool waitForFirstFrameOnScreen(MediaPlayerWidget* player, int timeoutMs = 30000)
{
    QEventLoop loop;
    bool drawn = false;
    bool done = false;
    auto a = QObject::connect(player, &MediaPlayerWidget::firstFrameDrawn, [&] { drawn = true; });
    auto b = QObject::connect(player->renderView(), &MpvRenderView::frameSwapped, [&] {
        if (drawn) {
            done = true;
            loop.quit();
        }
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(a);
    QObject::disconnect(b);
    return done;
}

void BM_FirstFrame(benchmark::State& state)
{
    const QString file = mediaDir() + "/first.mpg";
    for (auto _ : state) {
        // A fresh component each time: libmpv and the GL surface are made on the first file.
        Host host;
        QElapsedTimer timer;
        timer.start();
        host.player->setFileName(file);
        if (!waitForFirstFrameOnScreen(host.player)) {
            state.SkipWithError("no frame drawn");
            return;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_FirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// Times a.mpg's end through the end-of-media event and PlayNext to b.mpg's first frame.
void runAdvance(benchmark::State& state, const QString& dir)
{
    Host host;
    test::NoMenu menu;
    PlaybackControl control(*host.player, menu);
    PlaylistStore store;
    store.strFiles[1] = dir + "/a.mpg";
    store.strFiles[2] = dir + "/b.mpg";
    store.lngFileCount = 2;
    test::RecordingListView list;
    Navigation navigation(store, list, control, *host.player, [](const QString&) {});
    QElapsedTimer sinceEnd;
    host.player->setEndOfMediaHandler([&](qint32 r) { navigation.advanceAtEnd(r); });
    QObject::connect(host.player, &MediaPlayerWidget::endReached, [&] { sinceEnd.start(); });

    for (auto _ : state) {
        store.lngNowIndex = 0;
        navigation.PlayNext();  // plays a.mpg; its end brings b.mpg
        QEventLoop untilEnd;
        auto c = QObject::connect(host.player, &MediaPlayerWidget::endReached, &untilEnd, &QEventLoop::quit);
        QTimer::singleShot(30000, &untilEnd, &QEventLoop::quit);
        untilEnd.exec();
        QObject::disconnect(c);
        if (!sinceEnd.isValid() || !waitForFirstFrameOnScreen(host.player)) {
            state.SkipWithError("no advance");
            return;
        }
        state.SetIterationTime(double(sinceEnd.nsecsElapsed()) / 1e9);
        sinceEnd.invalidate();
        host.player->close();
    }
}
void BM_AutoAdvance(benchmark::State& state)
{
    runAdvance(state, mediaDir());
}
BENCHMARK(BM_AutoAdvance)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The same advance with a.mpg and b.mpg in a folder of range(0) files (the rest
// hard links to a.mpg, named as a camera names them).
void BM_FolderAdvance(benchmark::State& state)
{
    QTemporaryDir folder;
    for (const char* name : {"a.mpg", "b.mpg"})
        QFile::copy(mediaDir() + '/' + name, folder.filePath(name));
    const QByteArray a = QFile::encodeName(folder.filePath("a.mpg"));
    for (int i = 3; i <= state.range(0); ++i) {
        const QByteArray link = QFile::encodeName(folder.filePath(QStringLiteral("clip%1.mpg").arg(i, 5, 10, QChar('0'))));
        if (::link(a.constData(), link.constData()) != 0) {
            state.SkipWithError("cannot make the folder");
            return;
        }
    }
    runAdvance(state, folder.path());
}
BENCHMARK(BM_FolderAdvance)->Arg(3)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Quitting right after a file's end: from the end to the component gone, with
// no more turns of the event loop (as when the program's loop has finished).
void BM_TeardownAfterEnd(benchmark::State& state)
{
    const QString file = mediaDir() + "/a.mpg";
    for (auto _ : state) {
        auto host = std::make_unique<Host>();
        bool ended = false;
        host->player->setEndOfMediaHandler([&](qint32) { ended = true; });
        host->player->setFileName(file);
        if (!QTest::qWaitFor([&] { return ended; }, 30000)) {
            state.SkipWithError("no end");
            return;
        }
        QElapsedTimer timer;
        timer.start();
        host.reset();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_TeardownAfterEnd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace kinoru

int main(int argc, char** argv)
{
    return kinoru::runBenchmarks<QApplication>(argc, argv);
}
