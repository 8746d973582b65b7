#!/usr/bin/env bash
# Side by side: Kinoru against mpv and VLC (Debian's packages) on the same files,
# in one interleaved run (each round visits every program in turn), then a table
# of medians, ratios and Kinoru's targets. Absolute figures drift between runs
# on a shared machine; the ratios within one run are what to compare.
#
# Every program runs as on a desktop: with a session bus and a PulseAudio server
# of the run's own (bench/sound_server.sh: a desktop's modules, a null sink). The
# advance is measured under that server, which has run since the run began, under
# a server started for that one measurement, and with no sound server at all.
#
# Usage: bench/peers.sh [-n ROUNDS] [--starts N] [--only LIST] [--compare BUILD] [--age-minutes M] [--no-setup]
#   -n ROUNDS    rounds of the round robin (default 7)
#   --starts N   start-ups of each program in each round of the start-up rows (default 5),
#                in turn; the first start of a round also reads the idle memory
#   --only LIST  some of startup,startup-wayland,advance,cpu,folder, comma-separated (default
#                all); startup has the X11 rows and the Wayland rows, startup-wayland the latter alone
#   --compare BUILD  another build folder of Kinoru (e.g. an older commit's) in the advance rows, in the same rounds
#   --age-minutes M  the run's sound server plays M minutes of sound before the rounds (default 0)
#   --no-setup   skip installing packages and building (use the existing build)
# Build folder: $KINORU_BUILD_DIR or build/. Runs under xvfb-run when there is no DISPLAY.
# Every single figure is kept in <build>/bench/peers-raw.txt (metric program value).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KINORU_BUILD_DIR:-$root/build}
rounds=7
starts=5
setup=1
only=startup,advance,cpu,folder
compare=
age_minutes=0
while [ $# -gt 0 ]; do
  case $1 in
    -n) rounds=${2:?-n needs a number}; shift 2 ;;
    --starts) starts=${2:?--starts needs a number}; shift 2 ;;
    --only) only=${2:?--only needs a list}; shift 2 ;;
    --compare) compare=${2:?--compare needs a build folder}; shift 2 ;;
    --age-minutes) age_minutes=${2:?--age-minutes needs a number}; shift 2 ;;
    --no-setup) setup=0; shift ;;
    -h|--help) sed -n '2,22p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "peers.sh: unknown argument: $1" >&2; exit 2 ;;
  esac
done
[[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "peers.sh: -n wants a positive whole number" >&2; exit 2; }
[[ $starts =~ ^[1-9][0-9]*$ ]] || { echo "peers.sh: --starts wants a positive whole number" >&2; exit 2; }
[[ $age_minutes =~ ^[0-9]+$ ]] || { echo "peers.sh: --age-minutes wants a whole number" >&2; exit 2; }
if [ -n "$compare" ]; then
  compare=$(cd "$compare" && pwd)
  [ -x "$compare/bench/play_cpu_probe" ] || { echo "peers.sh: $compare/bench/play_cpu_probe is missing" >&2; exit 1; }
fi
[[ ,$only, =~ ^(,(startup|startup-wayland|advance|cpu|folder))+,$ ]] ||
  { echo "peers.sh: --only takes startup,startup-wayland,advance,cpu,folder" >&2; exit 2; }
# startup takes in the Wayland rows too
[[ ,$only, == *,startup,* && ,$only, != *,startup-wayland,* ]] && only+=,startup-wayland
wanted() { [[ ,$only, == *",$1,"* ]]; }

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"
  elif command -v sudo >/dev/null 2>&1; then sudo "$@"
  else echo "peers.sh: need root or sudo to run: $*" >&2; exit 1
  fi
}

# --- set-up: the peers and tools, then Kinoru's release build -------------------
if [ "$setup" -eq 1 ]; then
  missing=()
  for p in mpv vlc xdotool hyperfine xvfb xauth ffmpeg python3 dbus-daemon pulseaudio pulseaudio-utils; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    as_root apt-get update -qq
    as_root apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
  echo "Building Kinoru (Release) in $build ..."
  KINORU_BUILD_DIR=$build "$root/scripts/setup.sh" --tests Release >/dev/null
fi

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" -n "$rounds" --starts "$starts" --only "$only" \
    ${compare:+--compare "$compare"} --age-minutes "$age_minutes" --no-setup
fi

map_probe=$build/bench/map_probe
for f in "$map_probe" "$build/bench/bare_qt_window" "$build/bench/play_cpu_probe" "$build/bench/folder_play_probe" "$build/src/kinoru"; do
  [ -x "$f" ] || { echo "peers.sh: $f is missing; run without --no-setup" >&2; exit 1; }
done

tmp=$(mktemp -d /tmp/kinoru-peers.XXXXXX)
chmod 755 "$tmp"  # VLC may run as another user and must read the media
bus_pid=
sound_pid=
run_sound_pid=
cleanup() {
  [ -n "$sound_pid" ] && kill "$sound_pid" 2>/dev/null
  [ -n "$run_sound_pid" ] && kill "$run_sound_pid" 2>/dev/null
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
results=$tmp/results.txt
: >"$results"

# A runtime folder and a session bus of the run's own, as on a desktop.
# shellcheck source=bench/runtime_and_bus.sh
. "$root/bench/runtime_and_bus.sh"
use_runtime_and_bus "$tmp" peers.sh
# A sound server of the run's own, as on a desktop, for every row.
# shellcheck source=bench/sound_server.sh
. "$root/bench/sound_server.sh"
mkdir "$tmp/sound"
start_sound_server "$tmp/sound" peers.sh || exit 1
run_sound_pid=$sound_pid sound_pid=
run_pulse_server=$PULSE_SERVER

# VLC refuses to run as root: then it runs as nobody, with a readable copy of the
# X authority and a home of its own. setpriv execs in place, so the pid stays VLC's.
vlc_as=()
if [ "$(id -u)" -eq 0 ]; then
  vlc_home=$tmp/vlc-home
  mkdir -m 700 "$vlc_home" "$vlc_home/runtime"
  chown -R nobody:nogroup "$vlc_home"
  vlc_env=(HOME="$vlc_home" XDG_RUNTIME_DIR="$vlc_home/runtime")
  if [ -n "${XAUTHORITY:-}" ] && [ -f "$XAUTHORITY" ]; then
    cp "$XAUTHORITY" "$tmp/xauthority"
    chmod 644 "$tmp/xauthority"
    vlc_env+=(XAUTHORITY="$tmp/xauthority")
  fi
  vlc_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups env "${vlc_env[@]}")
fi

# --- media, all made here ---------------------------------------------------------
echo "Making media in $tmp ..."
mpeg() {  # mpeg SECONDS OUT: 320x240 MPEG-1 video with MP2 sound
  ffmpeg -hide_banner -loglevel error -y \
    -f lavfi -i "testsrc=size=320x240:rate=25:duration=$1" -f lavfi -i "sine=frequency=440:duration=$1" \
    -c:v mpeg1video -q:v 4 -c:a mp2 -f mpeg -shortest "$2"
}
video=$tmp/video.mpg
mpeg 10 "$video"
mkdir "$tmp/short" "$tmp/folder"
mpeg 0.2 "$tmp/short.mpg"
short=()
for i in $(seq -w 1 50); do
  cp "$tmp/short.mpg" "$tmp/short/entry$i.mpg"
  short+=("$tmp/short/entry$i.mpg")
done
# 10000 tiny files that a folder import takes (hard links: one file's worth of disk).
python3 -c 'import os, sys
for i in range(10000): os.link(sys.argv[1], "%s/clip%04d.mpg" % (sys.argv[2], i))' "$tmp/short.mpg" "$tmp/folder"
short_len=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$tmp/short.mpg")
if [ "$age_minutes" -gt 0 ]; then
  echo "The run's sound server plays $age_minutes min of sound first ..."
  mpv --no-config --vo=null --ao=pulse --really-quiet --length=$((age_minutes * 60)) \
    "av://lavfi:sine=frequency=440" >/dev/null 2>&1 || true
fi

# --- the programs -----------------------------------------------------------------
# mpv's own auto-probe skips OpenGL on a software renderer (Mesa under Xvfb) and
# lands on a legacy output; gpu on EGL is forced so it draws as Kinoru's engine does.
mpv_vo=(--vo=gpu --gpu-context=x11egl)
# While playing, mpv gets what Kinoru's probe has: a 716x554 window showing the
# picture at 100 % in its middle (mpv's own window would be the picture's size,
# a fifth of the pixels to draw), and the sound outputs Kinoru's engine tries,
# in its order, falling back to silence when the machine has none.
mpv_play=(--geometry=716x554 --video-unscaled=yes --ao=pulse,pipewire,alsa,jack --audio-fallback-to-null=yes)
start_cmd() {  # sets cmd to the program with its idle main window
  case $1 in
    bare_qt) cmd=("$build/bench/bare_qt_window") ;;
    bare_qt_text) cmd=("$build/bench/bare_qt_window" --text) ;;
    kinoru) cmd=("$build/src/kinoru") ;;
    mpv) cmd=(mpv --no-config --force-window=yes --idle=yes "${mpv_vo[@]}") ;;
    vlc) cmd=("${vlc_as[@]}" vlc -I qt --no-qt-privacy-ask --ignore-config) ;;
  esac
}

now() { echo "$EPOCHREALTIME"; }
sleep_until() { sleep "$(awk -v t="$1" -v n="$EPOCHREALTIME" 'BEGIN { d = t - n; if (d < 0) d = 0; printf "%.3f", d }')"; }
later() { awk -v t="$1" -v s="$2" 'BEGIN { printf "%.6f", t + s }'; }  # later T S: S seconds after T
cpu_ticks() {  # utime + stime of a process, in clock ticks
  local line rest
  read -r line <"/proc/$1/stat" || return 1
  rest=${line##*) }
  read -r -a f <<<"$rest"
  echo $((f[11] + f[12]))
}
stop_pid() {
  kill -TERM "$1" 2>/dev/null || true
  for _ in $(seq 20); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
record() { echo "$1 $2 $3" >>"$results"; }
clk_tck=$(getconf CLK_TCK)

measure_startup() {  # exec to mapped main window; with "memory", then resident memory after 2 s idle
  local out map rss cmd idle=0
  start_cmd "$1"
  [ "${2:-}" = memory ] && idle=2000
  out=$("$map_probe" --idle-ms "$idle" --timeout-ms 20000 -- "${cmd[@]}" 2>/dev/null) || true
  map=$(sed -n 's/^map_ms=//p' <<<"$out"); rss=$(sed -n 's/^rss_kb=//p' <<<"$out")
  record startup_ms "$1" "${map:-n/a}"
  [ "$idle" -eq 0 ] && return 0
  if [[ ${rss:-n/a} =~ ^[0-9]+$ ]]; then
    record rss_mb "$1" "$(awk -v k="$rss" 'BEGIN { printf "%.1f", k / 1024 }')"
  else
    record rss_mb "$1" n/a
  fi
}

measure_startup_wayland() {  # exec until the first frame is on the screen, each a client of a Weston of its own
  local out shown cmd
  start_cmd "$1"
  out=$("$root/tests/desktop/on_wayland.sh" "$map_probe" --shown --timeout-ms 20000 -- "${cmd[@]}" 2>/dev/null) || true
  shown=$(sed -n 's/^shown_ms=//p' <<<"$out")
  record startup_wayland_ms "$1" "${shown:-n/a}"
}

wall_time() {  # wall_time CMD...: seconds of one run by hyperfine, or nothing when it failed
  local json=$tmp/advance.json wall code
  hyperfine -N --runs 1 -i --style none --export-json "$json" -- "$*" >/dev/null 2>&1 || return 0
  read -r wall code < <(python3 -c 'import json,sys; r=json.load(open(sys.argv[1]))["results"][0]; print(r["times"][0], r["exit_codes"][0])' "$json")
  [ "$code" = 0 ] && echo "$wall"
  return 0
}

wall_time_on() {  # wall_time_on SERVER CMD...: wall_time under the run's sound server, a new one, or none
  local wall
  case $1 in
    run) wall_time "${@:2}" ;;
    new)
      # Started for this one run: its null sink has played nothing yet.
      rm -rf "$tmp/sound-new"; mkdir "$tmp/sound-new"
      if start_sound_server "$tmp/sound-new" peers.sh; then
        wall=$(wall_time "${@:2}")
        stop_sound_server
        echo "$wall"
      fi
      export PULSE_SERVER=$run_pulse_server ;;
    none) PULSE_SERVER=unix:$tmp/no-sound-server wall_time "${@:2}" ;;
  esac
}

measure_advance() {  # measure_advance PROGRAM [SERVER]: overhead per entry, 50 short files against the first alone
  # SERVER: run (the run's sound server, the default), new (one started for this
  # measurement) or none (no sound server: the sound output falls back to null).
  local server=${2:-run} metric=advance_ms cmd one all
  case $1 in
    mpv) cmd=(mpv --no-config "${mpv_vo[@]}" "${mpv_play[@]}") ;;
    kinoru) cmd=("$build/bench/play_cpu_probe") ;;
    compared) cmd=("$compare/bench/play_cpu_probe") ;;
  esac
  cmd=(timeout 120 "${cmd[@]}")  # a stuck run ends as n/a; the same small cost for both
  case $server in
    new) metric=advance_new_ms ;;
    none) metric=advance_null_ms ;;
  esac
  all=$(wall_time_on "$server" "${cmd[@]}" "${short[@]}")
  one=$(wall_time_on "$server" "${cmd[@]}" "${short[0]}")
  if [ -z "$all" ]; then
    record "$metric" "$1" n/a
    [ "$server" != run ] || record advance_wall_ms "$1" n/a
    return 0
  fi
  # The whole run's wall time less the media's length also holds start-up and exit.
  [ "$server" != run ] ||
    record advance_wall_ms "$1" "$(awk -v w="$all" -v l="$short_len" 'BEGIN { printf "%.1f", (w - 50 * l) / 49 * 1000 }')"
  # Less the one-file run, start-up and exit cancel out: 49 advances and 49 files' length remain.
  if [ -n "$one" ]; then
    record "$metric" "$1" "$(awk -v w="$all" -v o="$one" -v l="$short_len" 'BEGIN { printf "%.1f", (w - o - 49 * l) / 49 * 1000 }')"
  else
    record "$metric" "$1" n/a
  fi
}

measure_cpu() {  # CPU time per second of playback, over seconds 2 to 8 after exec
  local log=$tmp/cpu.log pid t0 ta ca tb cb cmd
  case $1 in
    mpv) cmd=(mpv --no-config "${mpv_vo[@]}" "${mpv_play[@]}" "$video") ;;
    vlc) cmd=("${vlc_as[@]}" vlc -I dummy --ignore-config --aout=adummy "$video") ;;
    kinoru) cmd=("$build/bench/play_cpu_probe" "$video") ;;
  esac
  t0=$(now)
  "${cmd[@]}" >"$log" 2>&1 &
  pid=$!
  sleep_until "$(later "$t0" 2)"
  ta=$(now); ca=$(cpu_ticks "$pid" || echo x)
  sleep_until "$(later "$t0" 8)"
  tb=$(now); cb=$(cpu_ticks "$pid" || echo x)
  # Kinoru's probe says when its picture is up; without that it played nothing.
  if [ "$1" = kinoru ] && ! grep -qx playing "$log"; then ca=x; fi
  stop_pid "$pid"
  if [[ $ca =~ ^[0-9]+$ && $cb =~ ^[0-9]+$ ]]; then
    record cpu_ms_per_s "$1" "$(awk -v a="$ca" -v b="$cb" -v ta="$ta" -v tb="$tb" -v hz="$clk_tck" \
      'BEGIN { printf "%.1f", (b - a) / hz * 1000 / (tb - ta) }')"
  else
    record cpu_ms_per_s "$1" n/a
  fi
}

measure_cpu_wayland() {  # the same, each program a client of a Weston of its own (tests/desktop/on_wayland.sh)
  local log=$tmp/cpu-wayland.log pidfile=$tmp/cpu-wayland.pid wrapper pid t0 ta ca tb cb cmd
  case $1 in
    mpv) cmd=(mpv --no-config --vo=gpu --gpu-context=wayland "${mpv_play[@]}" "$video") ;;
    kinoru) cmd=("$build/bench/play_cpu_probe" "$video") ;;
  esac
  rm -f "$pidfile"
  # The program's own process id, once Weston is up and the program starts.
  "$root/tests/desktop/on_wayland.sh" bash -c 'echo $$ >"$0"; exec "$@"' "$pidfile" "${cmd[@]}" >"$log" 2>&1 &
  wrapper=$!
  for _ in $(seq 200); do [ -s "$pidfile" ] && break; sleep 0.05; done
  pid=$(cat "$pidfile" 2>/dev/null || echo 0)
  t0=$(now)
  sleep_until "$(later "$t0" 2)"
  ta=$(now); ca=$(cpu_ticks "$pid" || echo x)
  sleep_until "$(later "$t0" 8)"
  tb=$(now); cb=$(cpu_ticks "$pid" || echo x)
  if [ "$1" = kinoru ] && ! grep -qx playing "$log"; then ca=x; fi
  [ "$pid" != 0 ] && stop_pid "$pid"
  wait "$wrapper" 2>/dev/null || true
  if [[ $ca =~ ^[0-9]+$ && $cb =~ ^[0-9]+$ ]]; then
    record cpu_wayland_ms_per_s "$1" "$(awk -v a="$ca" -v b="$cb" -v ta="$ta" -v tb="$tb" -v hz="$clk_tck" \
      'BEGIN { printf "%.1f", (b - a) / hz * 1000 / (tb - ta) }')"
  else
    record cpu_wayland_ms_per_s "$1" n/a
  fi
}

measure_folder() {  # the 10000-file folder as a playlist, until the first file's picture is on the screen
  local out map
  case $1 in
    # The peers' pictures are read off their windows; each tries the machine's
    # sound outputs, as Kinoru's engine does (mpv in Kinoru's order, VLC its own).
    mpv) out=$("$map_probe" --picture --timeout-ms 30000 -- mpv --no-config --ao=pulse,pipewire,alsa,jack \
                 --audio-fallback-to-null=yes "${mpv_vo[@]}" "$tmp/folder" 2>/dev/null) || true ;;
    vlc) out=$("$map_probe" --picture --timeout-ms 30000 -- "${vlc_as[@]}" vlc -I dummy --ignore-config \
                 "$tmp/folder" 2>/dev/null) || true ;;
    # The whole program: its window, the folder browser walked to the folder at
    # once, the import, a double-click on the first line, its first picture swapped onto the screen.
    kinoru) out=$("$build/bench/folder_play_probe" --since "$EPOCHREALTIME" "$tmp/folder" 2>/dev/null) || true ;;
  esac
  # The peers' window maps before their picture shows: that time too, as it was timed before.
  if [ "$1" != kinoru ]; then
    map=$(sed -n 's/^map_ms=//p' <<<"$out")
    [[ ${map:-n/a} =~ ^[0-9.]+$ ]] && record folder_map_s "$1" "$(awk -v m="$map" 'BEGIN { printf "%.3f", m / 1000 }')"
  fi
  map=$(sed -n 's/^picture_ms=//p; s/^playing_ms=//p' <<<"$out")
  if [[ ${map:-n/a} =~ ^[0-9.]+$ ]]; then
    record folder_s "$1" "$(awk -v m="$map" 'BEGIN { printf "%.3f", m / 1000 }')"
  else
    record folder_s "$1" n/a
  fi
}

rotate() {  # rotate N WORD...: the words starting at the N-th, so no program always goes first
  local n=$1; shift
  local a=("$@") i
  for ((i = 0; i < ${#a[@]}; ++i)); do echo "${a[(i + n) % ${#a[@]}]}"; done
}

# Kinoru's engine is being written alongside this script: find out once whether
# it plays, so a placeholder costs one time-out and not one per round.
engine=yes
if wanted advance || wanted cpu; then
  "$build/bench/play_cpu_probe" --start-timeout-ms 10000 "$tmp/short.mpg" >"$tmp/engine.log" 2>&1 || true
  grep -qx playing "$tmp/engine.log" || engine=no
fi

echo "Rounds: $rounds (start-up, $starts starts each a round; advance, CPU, folder; programs in turn)"
for ((r = 0; r < rounds; ++r)); do
  printf '  round %d/%d ...\n' $((r + 1)) "$rounds"
  # Several starts of each in turn: one start a round is too few to settle a ratio of start-ups on a shared machine.
  for ((s = 0; s < starts; ++s)); do
    wanted startup && for p in $(rotate $((r + s)) bare_qt bare_qt_text kinoru mpv vlc); do
      if [ "$s" -eq 0 ]; then measure_startup "$p" memory; else measure_startup "$p"; fi
    done
    wanted startup-wayland && for p in $(rotate $((r + s)) bare_qt bare_qt_text kinoru); do measure_startup_wayland "$p"; done
  done
  advancing=(mpv kinoru)
  [ -n "$compare" ] && advancing+=(compared)
  wanted advance && for server in run new none; do
    for p in $(rotate "$r" "${advancing[@]}"); do
      if [ "$p" = kinoru ] && [ "$engine" = no ]; then record advance_ms kinoru n/a; record advance_wall_ms kinoru n/a; continue; fi
      measure_advance "$p" "$server"
    done
  done
  wanted cpu && for p in $(rotate "$r" mpv vlc kinoru); do
    if [ "$p" = kinoru ] && [ "$engine" = no ]; then record cpu_ms_per_s kinoru n/a; continue; fi
    measure_cpu "$p"
  done
  wanted cpu && for p in $(rotate "$r" mpv kinoru); do
    if [ "$p" = kinoru ] && [ "$engine" = no ]; then record cpu_wayland_ms_per_s kinoru n/a; continue; fi
    measure_cpu_wayland "$p"
  done
  wanted folder && for p in $(rotate "$r" mpv vlc kinoru); do measure_folder "$p"; done
done

cp "$results" "$build/bench/peers-raw.txt"

# --- the table --------------------------------------------------------------------
engine_note=""
[ "$engine" = no ] && engine_note="Kinoru's player component plays nothing yet (play_cpu_probe saw no picture in 10 s)"
advance_benches=""
for f in "$build"/bench/playback_*_bench; do
  [ -x "$f" ] && advance_benches+="${f##*/} "
done

echo
echo "Kinoru side by side: $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, $rounds rounds ($starts start-ups each a round), medians"
echo "  $(mpv --version 2>/dev/null | awk 'NR == 1 { print $1, $2 }'), $("${vlc_as[@]}" vlc --version 2>/dev/null | awk 'NR == 1 { print $1, $2, $3 }'), Qt $(qtpaths6 --qt-version 2>/dev/null || echo 6)"
python3 - "$results" "$engine_note" "$advance_benches" "$short_len" "$only" "$compare" "$age_minutes" <<'EOF'
import statistics, sys
results, engine_note, advance_benches, short_len = sys.argv[1], sys.argv[2], sys.argv[3].split(), float(sys.argv[4])
only = sys.argv[5].split(",")
compare, age_minutes = sys.argv[6], sys.argv[7]
sections = {"startup_ms": "startup", "rss_mb": "startup", "startup_wayland_ms": "startup-wayland", "advance_ms": "advance", "advance_wall_ms": "advance",
            "advance_new_ms": "advance", "advance_null_ms": "advance",
            "cpu_ms_per_s": "cpu", "cpu_wayland_ms_per_s": "cpu", "folder_s": "folder",
            "folder_map_s": "folder"}
values, notes = {}, {}
for line in open(results):
    metric, prog, value = line.rstrip("\n").split(" ", 2)
    if metric == "note":
        notes[prog] = value
        continue
    values.setdefault((metric, prog), [])
    if value != "n/a":
        values[(metric, prog)].append(float(value))

def median(metric, prog):
    v = values.get((metric, prog), [])
    return statistics.median(v) if v else None

names = {"bare_qt": "bare Qt 6 window", "bare_qt_text": "bare Qt 6 window, one Japanese label", "kinoru": "kinoru", "mpv": "mpv", "vlc": "vlc",
         "compared": "kinoru, compared (" + compare + ")"}
advancing = ["mpv", "kinoru"] + (["compared"] if compare else [])
rows = [
    # metric, heading, baseline, programs, how Kinoru is measured, target (kind, limit, words)
    # Every window with captions sets up its fonts before it maps: start-up is measured against the one with a label.
    ("startup_ms", "start-up, exec to main window mapped (ms); ratios to the window with one Japanese label", "bare_qt_text",
     ["bare_qt", "bare_qt_text", "kinoru", "mpv", "vlc"], "build/src/kinoru", ("ratio", 1.2, "within 1.2x the label window")),
    ("startup_wayland_ms", "start-up on Wayland, exec to the first frame on the screen (ms); ratios to the label window",
     "bare_qt_text", ["bare_qt", "bare_qt_text", "kinoru"], "build/src/kinoru", ("ratio", 1.2, "within 1.2x the label window")),
    ("rss_mb", "idle resident memory after 2 s (MB)", "bare_qt", ["bare_qt", "bare_qt_text", "kinoru", "mpv", "vlc"],
     "build/src/kinoru", ("value", 45.0, "under 45 MB")),
    ("advance_ms", "automatic advance, overhead per entry: 50 x 0.2 s against the first alone, the run's sound server (ms)",
     "mpv", advancing, "bench/play_cpu_probe through the playlist", ("ratio", 1.0, "at most 1.0x mpv")),
    ("advance_new_ms", "  the same, each measurement under a sound server started for it (ms)", "mpv", advancing,
     "bench/play_cpu_probe", ("ratio", 1.0, "at most 1.0x mpv")),
    ("advance_null_ms", "  the same with no sound server: the null output (ms)", "mpv", advancing,
     "bench/play_cpu_probe", (None, None, "")),
    ("advance_wall_ms", "  the 50-file runs under the run's server, whole wall time less the length, / 49 (ms)", "mpv",
     advancing, "with start-up and exit", (None, None, "")),
    ("cpu_ms_per_s", "CPU time per second playing 320x240 MPEG-1, s 2-8 (ms/s)", "mpv", ["mpv", "vlc", "kinoru"],
     "bench/play_cpu_probe", ("ratio", 1.1, "within 1.1x mpv")),
    ("cpu_wayland_ms_per_s", "  the same on Wayland, each a client of Weston (X11 backend, pixman) (ms/s)", "mpv",
     ["mpv", "kinoru"], "bench/play_cpu_probe", ("ratio", 1.1, "within 1.1x mpv")),
    ("folder_s", "10000-file folder, open until the first picture is on the screen (s)", "mpv", ["mpv", "vlc", "kinoru"],
     "bench/folder_play_probe", ("ahead", None, "ahead of mpv and VLC")),
    ("folder_map_s", "  the same runs, until the peer's video window is mapped (s)", "mpv", ["mpv", "vlc"],
     "", (None, None, "")),
]
fmt = "  {:<52} {:>9} {:>7}  {}"
for metric, heading, base, progs, how, (kind, limit, words) in rows:
    if sections[metric] not in only:
        continue
    print()
    print(heading)
    b = median(metric, base)
    for prog in progs:
        m = median(metric, prog)
        n = len(values.get((metric, prog), []))
        label = names[prog] + ("" if prog != "kinoru" or not how else " (" + how + ")")
        value = "n/a" if m is None else ("%.3f" % m if metric.startswith("folder") else "%.1f" % m)
        # A ratio means nothing once a figure is 0 or below (an advance can take less than the files' length).
        ratio = "" if m is None or not b or b < 0 or m < 0 or prog == base else "%.2fx" % (m / b)
        if prog == base and m is not None and m > 0:
            ratio = "1.00x"
        target = ""
        if prog == "kinoru" and kind:
            if m is None:
                target = "target " + words + ": not measured"
            else:
                peers = [median(metric, p) for p in progs if p != "kinoru"]
                if kind == "ahead":
                    got = m if peers and None not in peers else None
                else:
                    got = m if kind == "value" or (kind == "ratio" and b is not None) else None
                if got is None:
                    target = "target " + words + ": no baseline"
                else:
                    if kind == "ahead":
                        met = got < min(peers)
                    else:
                        met = (got <= limit * b if b > 0 else got <= b) if kind == "ratio" else got < limit
                    target = "target " + words + ": " + ("met" if met else "missed")
        if n:
            target = "[n=%d]" % n + ("  " + target if target else "")
        print(fmt.format(label, value, ratio, target))

print()
print("How: start-up by bench/map_probe (root window's MapNotify, exec to the first non-override-redirect")
print("  top-level map; resident memory is VmRSS after 2 s idle). Every program has a session bus, the run's own")
print("  dbus-daemon unless the environment names one, and a PulseAudio server of the run's own with a desktop's")
print("  modules and a null sink (bench/sound_server.sh), as on a desktop. mpv runs with --no-config, gpu output on EGL.")
print("  On Wayland (tests/desktop/on_wayland.sh: a Weston of its own, X11 backend, in its own Xvfb, for each")
print("  start): bench/map_probe --shown, exec until Weston next draws into its output window once it has")
print("  been idle for 300 ms (the X server's damage report), which is when the client's first frame shows.")
print("  VLC with -I qt --no-qt-privacy-ask --ignore-config (as nobody when run as root).")
print("  Advance: hyperfine wall times of one run through 50 files (%.3f s each by ffprobe) and of one run" % short_len)
print("  of the first file alone; (50-file run - 1-file run - 49 x the length) / 49, so start-up and exit")
print("  cancel out. Rows: under the run's sound server (running since the run began, %s min of sound played" % age_minutes)
print("  first, then every row before), under a new server started before each pair of runs, with no server")
print("  (PULSE_SERVER names no socket: the sound falls back to null), and the first row's 50-file runs alone,")
print("  minus 50 x the length, / 49, start-up inside.")
print("  Below 0: the run took less than the files' length by ffprobe, which is their sound's; each file's")
print("  picture starts 11 ms after its sound, and a player that starts the sound with the picture saves that.")
print("  Advance and CPU: mpv in a 716x554 window with the picture unscaled, as Kinoru's probe shows it, and")
print("  Kinoru's sound outputs in its order (pulse,pipewire,alsa,jack) falling back to null, as its engine does.")
print("  CPU: utime+stime from /proc/PID/stat between 2 s and 8 s after exec; VLC -I dummy (its video window)")
print("  with --aout=adummy.")
print("  Folder: exec until the first file's picture is on the screen. mpv (without --force-window) and VLC")
print("  (-I dummy) get the folder on the command line; their picture is seen in their window's pixels by")
print("  bench/map_probe --picture (polled every 2 ms); both try the sound outputs as Kinoru does. Kinoru")
print("  (bench/folder_play_probe): exec of the whole program's window until its first picture is swapped onto")
print("  the screen, through the real folder browser (walked to the folder the moment it shows, no time for")
print("  a user's choice), the real import, and a double-click on the first line.")
if "advance" not in only:
    pass
elif advance_benches:
    print("In-process advance figures: " + " ".join("build/bench/" + b for b in advance_benches) + ".")
else:
    print("In-process advance figures: bench/playback_*_bench (not built yet).")
EOF
