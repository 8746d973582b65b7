#!/usr/bin/env bash
# A whole session of the real program under a home folder of its own, driven
# through the X server as a user would: add a file through the open-file dialog,
# open and cancel it again, open and cancel the folder browser, play the entry
# with Return, quit with Ctrl+Q. Afterwards the home folder holds nothing new
# outside ~/.cache. (The open-file dialog used to leave ~/.config/QtProject.conf.)
# As a Wayland client (on_wayland.sh) the windows cannot be looked up by
# their titles: each step waits a while instead, and the keys go to the
# compositor's X window, which hands them to the focused client.
#   session_stores_nothing.sh PROGRAM
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
home=$work/home
mkdir -p "$home" "$work/media"
ffmpeg -loglevel error -f lavfi -i "sine=frequency=440:duration=3" "$work/media/tone.mp3"

wayland=
[ "${QT_QPA_PLATFORM:-}" = wayland ] && wayland=yes
# On Wayland the tools drive the compositor through the X server hosting it.
[ -z "$wayland" ] || export DISPLAY=$KINORU_HOST_DISPLAY
wait_window() {  # wait_window NAME: the id of the visible window with that title
  if [ -n "$wayland" ]; then sleep 2; echo wayland; return; fi
  timeout 30 xdotool search --sync --onlyvisible --name "$1" | head -1
}
wait_gone() {    # wait_gone ID
  if [ -n "$wayland" ]; then sleep 1; return 0; fi
  for _ in $(seq 300); do
    xdotool getwindowname "$1" >/dev/null 2>&1 && xwininfo -id "$1" | grep -q IsViewable || return 0
    sleep 0.1
  done
  echo "window $1 did not close" >&2
  return 1
}
keys_to() {      # keys_to ID KEY...: the window gets the focus, then the keys
  local id=$1
  shift
  [ -n "$wayland" ] || xdotool windowfocus --sync "$id"
  xdotool key --delay 50 "$@"
}

env ${wayland:+-u DISPLAY} -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_CACHE_HOME HOME="$home" "$program" &
pid=$!
main=$(wait_window 'Kinoru')

keys_to "$main" ctrl+f
dialog=$(wait_window 'ファイルを開く')
[ -n "$wayland" ] || xdotool windowfocus --sync "$dialog"
xdotool type --delay 5 "$work/media/tone.mp3"
xdotool key Return
wait_gone "$dialog"

keys_to "$main" ctrl+f   # a second dialog reads whatever the first one left
dialog=$(wait_window 'ファイルを開く')
keys_to "$dialog" Escape
wait_gone "$dialog"

keys_to "$main" ctrl+g
browser=$(wait_window 'フォルダの参照')
keys_to "$browser" Escape
wait_gone "$browser"

# The playlist has the focus at start: its first line, then Return plays it.
keys_to "$main" Home Return
sleep 2
keys_to "$main" ctrl+q
status=0
timeout 30 tail --pid="$pid" -f /dev/null || { echo "the program did not quit" >&2; exit 1; }
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || { echo "the program ended with status $status" >&2; exit 1; }

stored=$(find "$home" -mindepth 1 -not -path "$home/.cache" -not -path "$home/.cache/*")
if [ -n "$stored" ]; then
  echo "the session left these in the home folder:" >&2
  echo "$stored" >&2
  exit 1
fi
echo "nothing stored outside ~/.cache"
