#!/usr/bin/env bash
# Runs a command in an X server of its own (Xvfb, 1920x1080x24) under a window
# manager, as a user's X11 desktop has one: openbox (no panel), or icewm with
# its taskbar along the bottom of the screen. The command gets DISPLAY, and
# KINORU_WINDOW_MANAGER with the manager's name; it exits with the command's
# status. A manager that is not installed is reported and the run skipped
# (exit 77, CTest's SKIP_RETURN_CODE).
#   under_window_manager.sh openbox|icewm COMMAND [ARG...]
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: under_window_manager.sh openbox|icewm COMMAND [ARG...]" >&2; exit 2; }
wm=$1
shift
case $wm in
  openbox) wm_command=(openbox --sm-disable) ;;
  icewm) wm_command=(icewm) ;;
  *) echo "under_window_manager.sh: unknown window manager $wm" >&2; exit 2 ;;
esac
command -v "${wm_command[0]}" >/dev/null || { echo "under_window_manager.sh: $wm is not installed: skipped" >&2; exit 77; }

work=$(mktemp -d)
xvfb_pid= wm_pid=
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
  return 0
}
trap cleanup EXIT

exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 1920x1080x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 20 -u "$displayfd" number || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=:$number

# The manager's settings and its start-up files go into a home of its own.
mkdir -p "$work/home"
HOME=$work/home "${wm_command[@]}" >"$work/wm.log" 2>&1 &
wm_pid=$!
# The manager is up once it names itself on the root window.
for _ in $(seq 200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  kill -0 "$wm_pid" 2>/dev/null || { echo "$wm did not start" >&2; cat "$work/wm.log" >&2; exit 1; }
  sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' \
  || { echo "$wm did not name itself on the root window" >&2; cat "$work/wm.log" >&2; exit 1; }
# icewm maps its taskbar after naming itself.
sleep 0.5

status=0
KINORU_WINDOW_MANAGER=$wm "$@" || status=$?
exit "$status"
