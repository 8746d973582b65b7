#!/usr/bin/env bash
# How long each program lives after its window is closed, in a desktop as a
# user's X11 session has it (tests/desktop/in_user_desktop.sh: Xvfb, openbox,
# a session D-Bus with the accessibility bus, PulseAudio). One interleaved run:
# each round visits every program in turn; each window is closed by the window
# manager (WM_DELETE_WINDOW, as the title bar's close button does) and timed by
# bench/exit_probe from the close to the process's end. Prints medians, Kinoru's
# ratios to a bare Qt window and its target: gone within 0.2 s.
#
# Usage: bench/exit_time.sh [-n ROUNDS] [--compare BUILD]... [--no-setup]
#   -n ROUNDS        rounds of the round robin (default 5)
#   --compare BUILD  also another build's program (BUILD/src/kinoru), in the same rounds; repeatable
#   --no-setup       skip installing packages and building (use the existing build)
# Build folder: $KINORU_BUILD_DIR or build/.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KINORU_BUILD_DIR:-$root/build}
rounds=5
setup=1
inside=0
compare=()
while [ $# -gt 0 ]; do
  case $1 in
    -n) rounds=${2:?-n needs a number}; shift 2 ;;
    --no-setup) setup=0; shift ;;
    --compare) compare+=("$(cd "${2:?--compare needs a build folder}" && pwd)"); shift 2 ;;
    --inside) inside=1; shift ;;
    -h|--help) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "exit_time.sh: unknown argument: $1" >&2; exit 2 ;;
  esac
done
[[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "exit_time.sh: -n wants a positive whole number" >&2; exit 2; }

if [ "$inside" -eq 0 ]; then
  if [ "$setup" -eq 1 ]; then
    missing=()
    for p in mpv openbox xvfb xauth x11-utils xdotool dbus at-spi2-core pulseaudio pulseaudio-utils ffmpeg; do
      dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
      echo "Installing: ${missing[*]}"
      as_root=(); [ "$(id -u)" -eq 0 ] || as_root=(sudo)
      DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
    fi
    echo "Building Kinoru (Release) in $build ..."
    KINORU_BUILD_DIR=$build "$root/scripts/setup.sh" --tests Release >/dev/null
    cmake --build "$build" -j6 --target kinoru bare_qt_window exit_probe >/dev/null
  fi
  for f in "$build/bench/exit_probe" "$build/bench/bare_qt_window" "$build/src/kinoru" "${compare[@]/%//src/kinoru}"; do
    [ -x "$f" ] || { echo "exit_time.sh: $f is missing; run without --no-setup" >&2; exit 1; }
  done
  args=(-n "$rounds" --inside)
  for c in "${compare[@]}"; do args+=(--compare "$c"); done
  exec "$root/tests/desktop/in_user_desktop.sh" "$0" "${args[@]}"
fi

probe=$build/bench/exit_probe
kinoru=$build/src/kinoru
bare=$build/bench/bare_qt_window
tmp=$(mktemp -d /tmp/kinoru-exit.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
results=$tmp/results.txt
: >"$results"

# A home of the run's own: a 20-s HD video with sound, and a folder of 2000 files.
export HOME=$tmp/home
mkdir -p "$HOME/folder"
ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc2=size=1280x720:rate=30:duration=20 \
  -f lavfi -i sine=frequency=440:duration=20 -c:v mpeg1video -b:v 4M -c:a mp2 "$HOME/clip.mpg"
(cd "$HOME/folder" && for i in $(seq -w 1 2000); do : >"track$i.mp3"; done)

# Kinoru's steps before the close, typed as a user would: the file dialog adds
# the video, the folder browser takes the 2000-file folder, a double-click on the
# first line plays the video for three seconds.
cat >"$tmp/dialogs.sh" <<'EOF'
xdotool key --clearmodifiers ctrl+f; sleep 1.5
xdotool type --delay 5 "$HOME/clip.mpg"; xdotool key Return; sleep 1
xdotool key --clearmodifiers ctrl+g; sleep 1.5
xdotool key alt+f ctrl+a; xdotool type --delay 5 "$HOME/folder"
xdotool key Return; sleep 0.3; xdotool key Return; sleep 2
EOF
cat "$tmp/dialogs.sh" >"$tmp/playing.sh"
echo 'xdotool mousemove --window "$WINDOW" 40 112 click --repeat 2 --delay 80 1; sleep 3' >>"$tmp/playing.sh"

run() {  # run ROW PROGRAM PROBE-ARGS...: one measurement, kept as "row program exit_ms after_ms"
  local row=$1 name=$2; shift 2
  local out
  out=$("$probe" "$@" 2>/dev/null | tail -n1) || true
  if [[ $out =~ exit_ms=([0-9.]+)\ after_ms=([0-9.]+) ]]; then
    echo "$row $name ${BASH_REMATCH[1]} ${BASH_REMATCH[2]}" >>"$results"
  else
    echo "exit_time.sh: $row $name: ${out:-no output}" >&2
  fi
}

for ((round = 1; round <= rounds; round++)); do
  echo "round $round of $rounds" >&2
  run idle bare -- "$bare"
  run idle mpv -- mpv --no-config --force-window --idle
  run playing mpv --settle-ms 3000 -- mpv --no-config --force-window "$HOME/clip.mpg"
  for program in "$kinoru" "${compare[@]/%//src/kinoru}"; do
    name=kinoru:$program
    run idle "$name" -- "$program"
    run idle-escape "$name" --close-by "xdotool key Escape" -- "$program"
    run dialogs "$name" --before "sh $tmp/dialogs.sh" -- "$program"
    run playing "$name" --before "sh $tmp/playing.sh" -- "$program"
    run playing-escape "$name" --before "sh $tmp/playing.sh" --close-by "xdotool key Escape" -- "$program"
  done
done

python3 - "$results" "$rounds" "$kinoru" <<'EOF'
import statistics, sys, datetime, os
rows = {}
for line in open(sys.argv[1]):
    row, name, total, after = line.split()
    rows.setdefault((row, name), []).append((float(total), float(after)))
print(f"Exit time under a window manager: {datetime.datetime.utcnow():%Y-%m-%d %H:%M} UTC, "
      f"{os.cpu_count()} cores, {sys.argv[2]} rounds, medians (ms)")
print("  from the close to the process's end (from the window leaving the screen), ratio to the bare Qt window's first row")
labels = {
    "idle": "closed by the window manager, nothing opened",
    "idle-escape": "Escape, nothing opened",
    "dialogs": "after the file dialog and a 2000-file folder",
    "playing": "closed by the window manager while a video plays",
    "playing-escape": "Escape while a video plays",
}
first_seen = {}
for line in open(sys.argv[1]):
    first_seen.setdefault(line.split()[1], len(first_seen))
order = lambda name: first_seen[name]
bare = rows.get(("idle", "bare"))
bare_median = statistics.median(t for t, _ in bare) if bare else None
for row in labels:
    print(f"\n{labels[row]}")
    names = ["bare"] + sorted({n for r, n in rows if r == row and n.startswith("kinoru:")}, key=order) + ["mpv"]
    for name in names:
        runs = rows.get((row, name))
        if not runs:
            continue
        total = statistics.median(t for t, _ in runs)
        after = statistics.median(a for _, a in runs)
        ratio = f"{total / bare_median:6.2f}x" if bare_median and bare_median > 0 else "      "
        label = {"bare": "bare Qt 6 window", "mpv": "mpv"}.get(name, name.removeprefix("kinoru:"))
        target = ""
        if name == "kinoru:" + sys.argv[3]:
            worst = max(t for t, _ in runs)
            target = f"  target within 200 ms: {'met' if worst <= 200 else 'missed'} (slowest {worst:.1f})"
        print(f"  {label:<44} {total:8.1f} ({after:6.1f})  {ratio}  [n={len(runs)}]{target}")
EOF
