// How long the GUI thread is held when the player is given a metafile of 4 MB
// (a list of four files of just under 1 MB each, most of the tree's budget of
// bytes and markup), against the read itself on the calling thread, which is
// what giving it cost while the player read it there.
//   BM_ReadOnCallingThread: readMetafile on this thread, the whole read.
//   BM_GiveToPlayer: MediaPlayerWidget::setFileName, then the event loop runs
//     until the read's outcome shows; max_gap_ms is the longest the event loop
//     went without turning meanwhile (the entries' files are looked at on the
//     worker with the read, within its budget).
// The argument is the entries per file.
// Run: xvfb-run -a build/bench/metafile_gui_hold_bench
#include "BenchmarkMain.h"

#include "fixtures/MidiFixture.h"
#include "media/MetafileReader.h"
#include "playback/MediaPlayerWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace kinoru {
namespace {

// Four files of just under 1 MB under one list; each holds entriesPerFile
// entries (naming no file) among 12000 PARAM elements.
class BigMetafile {
public:
    explicit BigMetafile(int entriesPerFile)
    {
        QByteArray list = "<asx version=\"3.0\">";
        for (int f = 0; f < 4; ++f) {
            QByteArray part = "<asx version=\"3.0\">";
            for (int e = 0; e < entriesPerFile; ++e) {
                part += "<entry><ref href=\"missing" + QByteArray::number(e) + ".wav\"/>";
                for (int p = 0; p < 12000 / entriesPerFile; ++p)
                    part += "<param name=\"n\" value=\"v\"/>";
                part += "</entry>";
            }
            part += "</asx>";
            part += QByteArray(1000 * 1000 - part.size(), ' ');
            const QString name = QStringLiteral("part%1.asx").arg(f);
            test::writeBytes(m_dir.filePath(name), part);
            list += "<entryref href=\"" + name.toUtf8() + "\"/>";
        }
        test::writeBytes(path(), list + "</asx>");
    }
    QString path() const { return m_dir.filePath(QStringLiteral("big.asx")); }

private:
    QTemporaryDir m_dir;
};

// Made once for every benchmark of the program: 2400 entries a file (9600,
// near the 10000 a read may give) or 24 (96).
const BigMetafile& bigMetafile(int entriesPerFile)
{
    static const BigMetafile many(2400);
    static const BigMetafile few(24);
    return entriesPerFile == 24 ? few : many;
}

void BM_ReadOnCallingThread(benchmark::State& state)
{
    qsizetype entries = 0;
    for (auto _ : state)
        entries = readMetafile(bigMetafile(int(state.range(0))).path()).size();
    state.counters["entries"] = double(entries);
}
BENCHMARK(BM_ReadOnCallingThread)->Arg(2400)->Arg(24)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GiveToPlayer(benchmark::State& state)
{
    QWidget host;
    host.resize(480, 360);
    auto* player = new MediaPlayerWidget(&host);
    player->setGeometry(host.rect());
    host.show();
    if (!QTest::qWaitForWindowExposed(&host)) {
        state.SkipWithError("the window was never shown");
        return;
    }
    // libmpv and the picture's surface are made at the first file: made before the timing.
    player->setFileName(bigMetafile(int(state.range(0))).path());
    if (!QTest::qWaitFor([&] { return !player->messageText().isEmpty(); }, 30000)) {
        state.SkipWithError("the metafile's message never came");
        return;
    }
    player->close();
    QTest::qWait(200);
    QElapsedTimer sinceTurn;
    qint64 maxGap = 0;
    QTimer turns;
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        maxGap = std::max(maxGap, sinceTurn.restart());
    });
    for (auto _ : state) {
        QElapsedTimer held;
        held.start();
        player->setFileName(bigMetafile(int(state.range(0))).path());
        state.SetIterationTime(held.nsecsElapsed() / 1e9);
        sinceTurn.start();
        turns.start();
        // The entries name no file, so the outcome is a message.
        if (!QTest::qWaitFor([&] { return !player->messageText().isEmpty(); }, 30000))
            state.SkipWithError("the read did not end");
        turns.stop();
        player->close();
    }
    state.counters["max_gap_ms"] = double(maxGap);
    state.SetLabel(player->messageText().left(40).toStdString());
}
BENCHMARK(BM_GiveToPlayer)->Arg(2400)->Arg(24)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace kinoru

int main(int argc, char** argv)
{
    return kinoru::runBenchmarks<QApplication>(argc, argv);
}
