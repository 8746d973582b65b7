// MIDI files crowded at time 0, under the 4 MB cap: 524,000 "GM System On"
// messages, and 1.3 million note-ons. Start: the stream made (song read,
// libfluidsynth and the soundfont loaded) and its first 64 KiB read. Seek: a
// jump to another second and one chunk read there, as libmpv's demuxer does
// after a click on the position bar. Run: build/bench/midi_seek_bench
#include "BenchmarkMain.h"

#include "fixtures/MidiFixture.h"
#include "media/MidiPcmStream.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace kinoru;
using namespace kinoru::test;

// Time 0 holds `count` copies of `event` (delta time included); a note at 4 s ends the song.
QByteArray crowdedSong(const QByteArray& event, int count)
{
    QByteArray events;
    events.reserve(event.size() * count + 64);
    for (int i = 0; i < count; ++i)
        events += event;
    events += vlq(3840) + QByteArray("\x90\x40\x64", 3) + vlq(480) + QByteArray("\x80\x40\x00", 3);
    return smfHeader(0, 1, 480) + smfTrack(events);
}

class Songs {
public:
    Songs()
    {
        test::writeBytes(sysex(), crowdedSong(QByteArray("\x00\xF0\x04\x7E\x7F\x09\x01", 7), 524000));
        // The first note-on sets the running status; the rest are two data bytes each.
        test::writeBytes(notes(), crowdedSong(QByteArray("\x00\x90\x3C\x64", 4) + QByteArray("\x00\x3C\x64", 3).repeated(1300000), 1));
    }
    QString sysex() const { return m_dir.filePath(QStringLiteral("sysex.mid")); }
    QString notes() const { return m_dir.filePath(QStringLiteral("notes.mid")); }

private:
    QTemporaryDir m_dir;
};

const Songs& songs()
{
    static const Songs made;
    return made;
}

void start(benchmark::State& state, const QString& path)
{
    QByteArray buffer(65536, '\0');
    for (auto _ : state) {
        MidiPcmStream stream(path);
        benchmark::DoNotOptimize(stream.read(buffer.data(), buffer.size()));
    }
}

void seek(benchmark::State& state, const QString& path)
{
    MidiPcmStream stream(path);
    QByteArray buffer(MidiPcmStream::kFrameBytes * 4096, '\0');
    int second = 0;
    for (auto _ : state) {
        second = (second + 1) % 4;
        stream.seek(MidiPcmStream::kHeaderBytes + qint64(second) * MidiSong::kSampleRate * MidiPcmStream::kFrameBytes + 4);
        benchmark::DoNotOptimize(stream.read(buffer.data(), buffer.size()));
    }
}

void BM_StartOf524kGmSystemOn(benchmark::State& s) { start(s, songs().sysex()); }
void BM_SeekIn524kGmSystemOn(benchmark::State& s) { seek(s, songs().sysex()); }
void BM_StartOf1300kNoteOns(benchmark::State& s) { start(s, songs().notes()); }
void BM_SeekIn1300kNoteOns(benchmark::State& s) { seek(s, songs().notes()); }
BENCHMARK(BM_StartOf524kGmSystemOn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeekIn524kGmSystemOn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartOf1300kNoteOns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeekIn1300kNoteOns)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return kinoru::runBenchmarks<QCoreApplication>(argc, argv);
}
