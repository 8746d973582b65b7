// The cost of each automatic advance, in process: a list of short entries played
// through the program's playlist, navigation and player component, as the main
// window plays them, from the first entry's end to the last one's. Each end is
// the moment the component says the entry has been heard to its end, so each
// interval is one entry's length plus what its advance cost: the figure is
// (last end - first end) / (entries - 1) - the length.
// Counters: the sound output's underruns per advance as libmpv logs them (a
// silence the user hears), read by a second libmpv client on the same player.
// Run it with a sound server, as a desktop has (bench/in_desktop.sh starts one; alone,
// libmpv falls back to the null output and nothing underruns).
// Media made here: 0.2-s WAV tones (range 0) or 0.2-s MPEG-1 videos (range 1).
#include "BenchmarkMain.h"

#include "fixtures/TestMedia.h"
#include "playback/MediaPlayerWidget.h"
#include "playback/PlaybackControl.h"
#include "playback/SizeTypeMenu.h"
#include "playlist/Navigation.h"
#include "playlist/Playlist.h"
#include "playlist/PlaylistModel.h"
#include "playlist/PlaylistStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>
#include <mpv/client.h>
#include <thread>

namespace kinoru {
namespace {

constexpr int kEntries = 20;
constexpr double kLength = 0.2;

class NoSizeMenu : public SizeTypeMenu {
public:
    void setChecked(int, bool) override {}
};

const QStringList& entries(bool video)
{
    static QTemporaryDir made;
    static QStringList lists[2];
    QStringList& list = lists[video ? 1 : 0];
    if (list.isEmpty()) {
        const QString first = made.filePath(video ? "v00.mpg" : "a00.wav");
        if (!(video ? test::makeVideo(first, kLength) : test::writeWav(first, kLength)))
            qFatal("cannot make the media");
        list << first;
        for (int i = 1; i < kEntries; ++i) {
            const QString copy = made.filePath(QStringLiteral("%1%2.%3").arg(video ? "v" : "a").arg(i, 2, 10, QChar('0')).arg(video ? "mpg" : "wav"));
            QFile::copy(first, copy);
            list << copy;
        }
    }
    return list;
}

// A second client of the player's libmpv that counts the sound output's underruns.
class UnderrunCounter {
public:
    explicit UnderrunCounter(mpv_handle* player) : m_client(mpv_create_client(player, "advance_bench"))
    {
        if (!m_client)
            return;
        mpv_request_log_messages(m_client, "v");
        m_thread = std::thread([this] {
            for (;;) {
                const mpv_event* e = mpv_wait_event(m_client, -1);
                if (e->event_id == MPV_EVENT_SHUTDOWN || m_stop)
                    return;
                if (e->event_id != MPV_EVENT_LOG_MESSAGE)
                    continue;
                const auto* m = static_cast<const mpv_event_log_message*>(e->data);
                if (std::strncmp(m->prefix, "ao", 2) == 0 && std::strstr(m->text, "underrun"))
                    ++m_underruns;
            }
        });
    }
    ~UnderrunCounter()
    {
        if (!m_client)
            return;
        m_stop = true;
        mpv_wakeup(m_client);
        m_thread.join();
        mpv_destroy(m_client);
    }
    int underruns() const { return m_underruns; }

private:
    mpv_handle* m_client;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_underruns{0};
};

void BM_AdvanceCost(benchmark::State& state)
{
    const QStringList& files = entries(state.range(0) == 1);
    QMainWindow window;
    auto* player = new MediaPlayerWidget(&window);
    window.setCentralWidget(player);
    window.resize(716, 554);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("window not exposed");
        return;
    }
    double underruns = 0;
    double advances = 0;
    double costMs = 0;
    for (auto _ : state) {
        auto store = std::make_unique<PlaylistStore>();
        PlaylistModel lines;
        Playlist playlist(*store, lines);
        for (const QString& file : files)
            playlist.ListAdd(file);
        NoSizeMenu sizeMenu;
        PlaybackControl playback(*player, sizeMenu);
        Navigation navigation(*store, lines, playback, *player, [](const QString&) {});
        QEventLoop loop;
        QElapsedTimer clock;
        qint64 firstEndNs = -1;
        qint64 lastEndNs = -1;
        int ended = 0;
        player->setEndOfMediaHandler([&](qint32 result) {
            lastEndNs = clock.nsecsElapsed();
            if (++ended == 1)
                firstEndNs = lastEndNs;
            if (ended == kEntries) {
                QTimer::singleShot(0, &loop, &QEventLoop::quit);
                return;
            }
            navigation.advanceAtEnd(result);
        });
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        clock.start();
        navigation.PlayNext();
        std::unique_ptr<UnderrunCounter> counter;
        if (player->engine().handle())
            counter = std::make_unique<UnderrunCounter>(player->engine().handle());
        loop.exec();
        player->setEndOfMediaHandler({});
        player->close();
        if (ended != kEntries) {
            state.SkipWithError("the list did not play to its end");
            return;
        }
        const double seconds = double(lastEndNs - firstEndNs) / 1e9 / (kEntries - 1) - kLength;
        state.SetIterationTime(seconds > 0 ? seconds : 0);
        costMs += seconds * 1000;
        if (counter)
            underruns += counter->underruns();
        advances += kEntries - 1;
    }
    state.counters["cost_ms"] = benchmark::Counter(costMs, benchmark::Counter::kAvgIterations);
    state.counters["underruns_per_advance"] = advances > 0 ? underruns / advances : 0;
}
// Manual time is the cost, 0 when an advance took less than the length (the
// file's sound is a little shorter than its container says); cost_ms keeps the sign.
BENCHMARK(BM_AdvanceCost)->Arg(0)->Arg(1)->ArgName("video")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace kinoru

int main(int argc, char** argv)
{
    return kinoru::runBenchmarks<QApplication>(argc, argv);
}
