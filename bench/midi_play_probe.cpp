// One song played headless by libmpv (vo=null, ao=null, which keeps real
// time), as the player gives it: a MIDI file through Kinoru's stream protocol
// after the player's check, anything else by its path. For bench/midi_vs_mp3.sh.
//
// Usage: midi_play_probe SECONDS FILE
// Prints one line: first_sound_ms=... cpu_ms_per_s=... rss_mb=...
//   first_sound_ms  from giving the file (the MIDI check included: libfluidsynth
//                   is loaded then) to libmpv's start of playback
//   cpu_ms_per_s    CPU time of the whole process per second played, from 2 s
//                   to SECONDS
//   rss_mb          resident memory after SECONDS of play
#include "media/MidiFileReader.h"
#include "media/MidiPcmStream.h"
#include "platform/NativePath.h"
#include "engine/MidiStreamFailures.h"
#include "engine/MidiStreamProtocol.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <clocale>
#include <cstdio>
#include <mpv/client.h>
#include <sys/resource.h>

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    }
    return -1;
}

// Handles libmpv's events for `seconds`.
void playFor(mpv_handle* mpv, double seconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < seconds * 1000)
        mpv_wait_event(mpv, 0.1);
}

// Waits for the event, up to `seconds`; false on a time-out or the file's end.
bool waitFor(mpv_handle* mpv, mpv_event_id wanted, double seconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < seconds * 1000) {
        const mpv_event* e = mpv_wait_event(mpv, 0.1);
        if (e->event_id == wanted)
            return true;
        if (e->event_id == MPV_EVENT_END_FILE)
            return false;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    if (argc != 3) {
        std::fprintf(stderr, "usage: midi_play_probe SECONDS FILE\n");
        return 2;
    }
    const double seconds = std::atof(argv[1]);
    const QString path = kinoru::fromNativePath(QByteArray(argv[2]));

    kinoru::MidiStreamFailures failures;  // outlives the handle
    mpv_handle* mpv = mpv_create();
    for (const auto& [name, value] : {std::pair{"config", "no"}, {"terminal", "no"}, {"vo", "null"}, {"ao", "null"},
                                      {"audio-display", "no"}, {"idle", "yes"}})
        mpv_set_option_string(mpv, name, value);
    if (!mpv || mpv_initialize(mpv) < 0) {
        std::fprintf(stderr, "midi_play_probe: libmpv did not start\n");
        return 1;
    }
    kinoru::registerMidiProtocol(mpv, failures);

    QElapsedTimer clock;
    clock.start();
    QByteArray target = kinoru::toNativePath(path);
    if (kinoru::isMidiFile(path)) {
        kinoru::MidiPcmStream::checkPlayable(path);
        target = kinoru::midiStreamUri(path);
    }
    const char* load[] = {"loadfile", target.constData(), nullptr};
    mpv_command_async(mpv, 0, load);
    if (!waitFor(mpv, MPV_EVENT_PLAYBACK_RESTART, 30)) {
        std::fprintf(stderr, "midi_play_probe: %s did not start\n", argv[2]);
        return 3;
    }
    const double firstSoundMs = clock.nsecsElapsed() / 1e6;

    playFor(mpv, 2.0 - clock.elapsed() / 1000.0);
    const double cpuFrom = cpuSeconds();
    const qint64 wallFrom = clock.elapsed();
    playFor(mpv, seconds - clock.elapsed() / 1000.0);
    const double playedSeconds = (clock.elapsed() - wallFrom) / 1000.0;
    const double cpuMsPerSecond = (cpuSeconds() - cpuFrom) * 1000.0 / playedSeconds;
    std::printf("first_sound_ms=%.1f cpu_ms_per_s=%.1f rss_mb=%.1f\n", firstSoundMs, cpuMsPerSecond, residentMegabytes());
    mpv_terminate_destroy(mpv);
    return 0;
}
