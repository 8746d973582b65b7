#!/usr/bin/env bash
# Runs a command as a client of a Weston compositor of its own, as on a
# Wayland desktop: an X server (Xvfb) hosts Weston's X11 backend, which has a
# seat (keyboard and pointer: xdotool's keys on that X server reach the
# focused client, and `import -window root` there grabs what Weston shows).
# Weston's headless backend has no seat, and Qt's text input fails without one.
# The command gets WAYLAND_DISPLAY and QT_QPA_PLATFORM=wayland, and no
# DISPLAY, as a Wayland client: that X server's name is in KINORU_HOST_DISPLAY,
# for the tools that drive or read the compositor through it. It exits with
# the command's status.
# KINORU_WAYLAND_SCALE=N gives Weston's output N device pixels to each of its
# pixels (a whole number, as Wayland's buffer scale is; 1 by default): the
# output keeps its 1400 x 900 pixels, in an X server N times as large.
#   [KINORU_WAYLAND_SCALE=N] on_wayland.sh COMMAND [ARG...]
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: on_wayland.sh COMMAND [ARG...]" >&2; exit 2; }
scale=${KINORU_WAYLAND_SCALE:-1}
[[ $scale =~ ^[1-4]$ ]] || { echo "KINORU_WAYLAND_SCALE must be 1, 2, 3 or 4" >&2; exit 2; }
work=$(mktemp -d)
xvfb_pid= weston_pid=
cleanup() {
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
  return 0
}
trap cleanup EXIT

# An X server of its own on the first free display number, as it reports it.
exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 $((1400 * scale))x$((900 * scale))x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 20 -u "$displayfd" number || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=:$number

mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
socket=kinoru-wayland-$$
# No panel: the whole output is the desktop's work area. No closing fade:
# Weston hands the keyboard back to the window under a closed dialog only
# once the fade has ended (about 0.9 s), and keys sent meanwhile are lost.
printf '[shell]\npanel-position=none\nclose-animation=none\n[core]\nidle-time=0\n' >"$work/weston.ini"
weston --config="$work/weston.ini" --backend=x11-backend.so --use-pixman --idle-time=0 \
  --socket="$socket" --width=1400 --height=900 --scale="$scale" >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 200); do
  [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
  kill -0 "$weston_pid" 2>/dev/null || { echo "weston did not start" >&2; cat "$work/weston.log" >&2; exit 1; }
  sleep 0.05
done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || { echo "weston made no socket" >&2; exit 1; }
# The output's X window, mapped at the X server's origin once weston has drawn.
sleep 0.5
# Weston draws the pointer into its output: it rests in the corner, off the
# windows the tests grab (which Weston places at random), and inside
# Weston's X window, which so has the X server's keyboard focus.
xdotool mousemove 0 0

status=0
# By its whole path: a test program moves XDG_RUNTIME_DIR into a home of its own.
KINORU_HOST_DISPLAY=$DISPLAY WAYLAND_DISPLAY=$XDG_RUNTIME_DIR/$socket QT_QPA_PLATFORM=wayland \
  env -u DISPLAY "$@" || status=$?
exit "$status"
