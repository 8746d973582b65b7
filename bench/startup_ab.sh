#!/usr/bin/env bash
# Start-up A/B: two or more builds (or command lines) started in turn, round after
# round, under one X server (or each start in a Weston of its own), all with the
# same session bus. Prints each one's median and its paired difference to the
# first: the median of the differences within a round, with a 95% bootstrap
# interval. A shared machine's load drifts over a run and moves every program
# in a round together, so the paired difference shows a change of a millisecond
# that the medians alone hide.
#
# Usage: bench/startup_ab.sh [-n ROUNDS] [--wayland] COMMAND...
#   COMMAND     a command line in one argument ("build/src/kinoru", "env X=1 /tmp/b/src/kinoru"),
#               or "label" for the bare window with one Japanese label (bench/bare_qt_window --text)
#   -n ROUNDS   rounds (default 101)
#   --wayland   exec to the first frame on the screen, each start in a Weston of its own
#               (tests/desktop/on_wayland.sh), instead of exec to the X11 map
# Build folder: $KINORU_BUILD_DIR or build/ (its bench/map_probe and bench/bare_qt_window).
# Runs under xvfb-run when there is no DISPLAY. Needs python3; a dbus-daemon if the
# environment names no session bus.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KINORU_BUILD_DIR:-$root/build}
rounds=101
wayland=0
args=("$@")
while [ $# -gt 0 ]; do
  case $1 in
    -n) rounds=${2:?-n needs a number}; shift 2 ;;
    --wayland) wayland=1; shift ;;
    -h|--help) sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    --) shift; break ;;
    -*) echo "startup_ab.sh: unknown option: $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
[[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "startup_ab.sh: -n wants a positive whole number" >&2; exit 2; }
[ $# -ge 2 ] || { echo "startup_ab.sh: give at least two commands to compare" >&2; exit 2; }
command -v python3 >/dev/null || { echo "startup_ab.sh: needs python3" >&2; exit 1; }
map_probe=$build/bench/map_probe
for f in "$map_probe" "$build/bench/bare_qt_window"; do
  [ -x "$f" ] || { echo "startup_ab.sh: $f is missing; build with scripts/setup.sh --tests Release" >&2; exit 1; }
done

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "${args[@]}"
fi

tmp=$(mktemp -d /tmp/kinoru-ab.XXXXXX)
bus_pid=
cleanup() {
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
# A runtime folder and a session bus of the run's own, as on a desktop.
# shellcheck source=bench/runtime_and_bus.sh
. "$root/bench/runtime_and_bus.sh"
use_runtime_and_bus "$tmp" startup_ab.sh

start_once() {  # start_once COMMAND: one start's milliseconds, or nan
  local cmd out
  if [ "$1" = label ]; then cmd="$build/bench/bare_qt_window --text"; else cmd=$1; fi
  # The command line is split on blanks, as a shell would without quotes.
  # shellcheck disable=SC2086
  if [ "$wayland" -eq 1 ]; then
    out=$("$root/tests/desktop/on_wayland.sh" "$map_probe" --shown --timeout-ms 20000 -- $cmd 2>/dev/null) || true
    out=$(sed -n 's/^shown_ms=//p' <<<"$out")
  else
    out=$("$map_probe" --idle-ms 0 --timeout-ms 20000 -- $cmd 2>/dev/null) || true
    out=$(sed -n 's/^map_ms=//p' <<<"$out")
  fi
  echo "${out:-nan}"
}

raw=$tmp/rounds.txt
: >"$raw"
for ((i = 1; i <= rounds; i++)); do
  row=()
  for c in "$@"; do row+=("$(start_once "$c")"); done
  echo "${row[*]}" >>"$raw"
done

python3 - "$raw" "$wayland" "$@" <<'PY'
import random, statistics, sys
raw, wayland, names = sys.argv[1], sys.argv[2] == "1", sys.argv[3:]
rows = [[float(x) for x in line.split()] for line in open(raw) if line.strip()]
whole = [r for r in rows if all(x == x for x in r)]  # rounds where every start was timed
what = "exec to the first frame on Wayland" if wayland else "exec to the X11 map"
print(f"start-up, {what} (ms): {len(whole)} of {len(rows)} rounds timed throughout")
if not whole:
    sys.exit(1)
rng = random.Random(1)
for j, name in enumerate(names):
    own = statistics.median(r[j] for r in whole)
    diffs = [r[j] - r[0] for r in whole]
    boot = sorted(statistics.median(rng.choices(diffs, k=len(diffs))) for _ in range(1000))
    line = f"  {name[:48]:48s} {own:7.1f}"
    if j:
        line += f"   {statistics.median(diffs):+6.2f} [{boot[24]:+.2f}, {boot[974]:+.2f}]"
        line += f"   {own / statistics.median(r[0] for r in whole):.3f}x"
    print(line)
print(f"(median; then the median difference to {names[0][:40]} within a round, its 95% bootstrap interval, and the ratio of medians)")
PY
