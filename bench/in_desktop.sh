#!/usr/bin/env bash
# Runs a command in a desktop's conditions: a runtime folder and a session bus
# of its own (bench/runtime_and_bus.sh), a PulseAudio server of its own with a
# null sink (bench/sound_server.sh), and an X server (Xvfb) when there is no
# DISPLAY. For the in-process benchmarks, e.g.
#   bench/in_desktop.sh build/bench/playback_advance_bench
# Exits with the command's status.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
[ $# -gt 0 ] || { echo "usage: bench/in_desktop.sh COMMAND [ARG...]" >&2; exit 2; }
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi

tmp=$(mktemp -d /tmp/kinoru-desktop.XXXXXX)
chmod 755 "$tmp"
bus_pid=
sound_pid=
cleanup() {
  [ -n "$sound_pid" ] && kill "$sound_pid" 2>/dev/null && wait "$sound_pid" 2>/dev/null
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
# shellcheck source=bench/runtime_and_bus.sh
. "$root/bench/runtime_and_bus.sh"
use_runtime_and_bus "$tmp" in_desktop.sh
# shellcheck source=bench/sound_server.sh
. "$root/bench/sound_server.sh"
start_sound_server "$tmp" in_desktop.sh
status=0
"$@" || status=$?
exit "$status"
