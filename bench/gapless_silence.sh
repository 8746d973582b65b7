#!/usr/bin/env bash
# The silence between two sound files of the same format in an automatic advance,
# as heard: a private PulseAudio server with a null sink (bench/sound_server.sh:
# a desktop's modules), its monitor recorded in
# real time while Kinoru's player (bench/play_cpu_probe, through the playlist and
# navigation) plays the two files, then the longest quiet stretch between the
# first and the last sound. mpv plays the same two files as a peer; --compare runs
# another build's probe in the same rounds (e.g. the main branch's).
#
# Usage: bench/gapless_silence.sh [-n ROUNDS] [--compare BUILD_DIR]
# Build folder: $KINORU_BUILD_DIR or build/. Installs pulseaudio, pulseaudio-utils, dbus-daemon
# and mpv when they are missing. Runs under xvfb-run when there is no DISPLAY.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KINORU_BUILD_DIR:-$root/build}
rounds=5
compare=""
while [ $# -gt 0 ]; do
  case $1 in
    -n) rounds=${2:?-n needs a number}; shift 2 ;;
    --compare) compare=${2:?--compare needs a build folder}; shift 2 ;;
    -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "gapless_silence.sh: unknown argument: $1" >&2; exit 2 ;;
  esac
done
[[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "gapless_silence.sh: -n wants a positive whole number" >&2; exit 2; }
for b in "$build" ${compare:+"$compare"}; do
  [ -x "$b/bench/play_cpu_probe" ] || { echo "gapless_silence.sh: $b/bench/play_cpu_probe is missing; build first" >&2; exit 1; }
done

missing=()
for p in pulseaudio pulseaudio-utils mpv xvfb xauth ffmpeg python3 dbus-daemon; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  [ "$(id -u)" -eq 0 ] || { echo "gapless_silence.sh: install ${missing[*]} first" >&2; exit 1; }
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" -n "$rounds" ${compare:+--compare "$compare"}
fi

tmp=$(mktemp -d /tmp/kinoru-gapless.XXXXXX)
bus_pid=
sound_pid=
cleanup() {
  [ -n "$sound_pid" ] && kill "$sound_pid" 2>/dev/null && wait "$sound_pid" 2>/dev/null
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

# A runtime folder, a session bus and a sound server of this run's own, as on a
# desktop; the server's only output is a sink that plays to nothing.
# shellcheck source=bench/runtime_and_bus.sh
. "$root/bench/runtime_and_bus.sh"
use_runtime_and_bus "$tmp" gapless_silence.sh
# shellcheck source=bench/sound_server.sh
. "$root/bench/sound_server.sh"
start_sound_server "$tmp" gapless_silence.sh || exit 1

# Two 1-s tones of one format (44.1 kHz, stereo, 16 bits), a fifth apart.
ffmpeg -hide_banner -loglevel error -y -f lavfi -i "sine=frequency=440:duration=1" -ac 2 -ar 44100 -c:a pcm_s16le "$tmp/a.wav"
ffmpeg -hide_banner -loglevel error -y -f lavfi -i "sine=frequency=660:duration=1" -ac 2 -ar 44100 -c:a pcm_s16le "$tmp/b.wav"

results=$tmp/results.txt
: >"$results"
measure() {  # measure NAME COMMAND...: records what the sink heard while the command ran
  local name=$1; shift
  local cap=$tmp/capture.wav
  parec -d capture.monitor --file-format=wav --format=s16le --rate=44100 --channels=2 "$cap" &
  local rec=$!
  sleep 0.3
  timeout 30 "$@" >/dev/null 2>&1 || true
  sleep 0.5
  kill "$rec" 2>/dev/null; wait "$rec" 2>/dev/null || true
  python3 - "$cap" "$name" >>"$results" <<'EOF'
import struct, sys
data = open(sys.argv[1], "rb").read()
at = data.find(b"data")
pcm = data[at + 8:] if at >= 0 else b""
pcm = pcm[: len(pcm) - len(pcm) % 4]
loud = [max(abs(l), abs(r)) > 200 for l, r in struct.iter_unpack("<hh", pcm)]
if True not in loud:
    print(sys.argv[2], "n/a", "n/a")
    sys.exit()
first = loud.index(True)
last = len(loud) - 1 - loud[::-1].index(True)
longest = run = 0
for k in range(first, last + 1):
    run = 0 if loud[k] else run + 1
    longest = max(longest, run)
print(sys.argv[2], "%.2f" % (longest * 1000 / 44100), "%.3f" % ((last - first + 1) / 44100))
EOF
}

echo "Rounds: $rounds (two 1-s WAV files each, programs in turn)"
for ((r = 1; r <= rounds; ++r)); do
  printf '  round %d/%d ...\n' "$r" "$rounds"
  measure kinoru "$build/bench/play_cpu_probe" "$tmp/a.wav" "$tmp/b.wav"
  [ -n "$compare" ] && measure compared "$compare/bench/play_cpu_probe" "$tmp/a.wav" "$tmp/b.wav"
  measure mpv mpv --no-config --vo=null --ao=pulse "$tmp/a.wav" "$tmp/b.wav"
done

echo
echo "Silence between two consecutive 1-s WAV files, as the null sink heard it: $(date -u '+%Y-%m-%d %H:%M UTC')"
python3 - "$results" "$build" "$compare" <<'EOF'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    name, gap, sound = line.split()
    if gap != "n/a":
        rows.setdefault(name, []).append((float(gap), float(sound)))
labels = {"kinoru": "kinoru (%s)" % sys.argv[2], "compared": "kinoru (%s)" % sys.argv[3], "mpv": "mpv"}
print("  %-58s %14s %16s" % ("", "silence (ms)", "sound heard (s)"))
for name in ("kinoru", "compared", "mpv"):
    if name not in rows:
        continue
    gaps = [g for g, _ in rows[name]]
    sounds = [s for _, s in rows[name]]
    print("  %-58s %8.2f [n=%d] %10.3f   (silence max %.2f)" % (labels[name], statistics.median(gaps), len(gaps),
                                                               statistics.median(sounds), max(gaps)))
print("Target: under 5 ms. Quiet: every sample within 200 of 0 (of 32767); a tone's own zero crossing is")
print("  under 0.1 ms. Sound heard: from the first to the last sound, 2.000 s when nothing is lost.")
EOF
