#!/usr/bin/env bash
# The real program in a desktop as a user's X11 session has it (run it through
# in_user_desktop.sh: a window manager, a session bus with the accessibility
# bus, a sound server): the open-file dialog opened and cancelled, the folder
# browser taking a folder of 2000 files, a video played from the list by a
# double-click, then the window closed by the window manager (WM_DELETE_WINDOW,
# as its close button sends). The process must end, with status 0, and leave no
# window of its own in the X server's tree. The deadline is a guard against a
# hang, not a measure of speed (bench/exit_time.sh times the exit).
#   exit_under_window_manager.sh PROGRAM
set -euo pipefail
program=$1
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
home=$work/home
folder=$home/folder
mkdir -p "$folder"
# The folder's first line is a video with sound, the other 1999 lines are names only.
ffmpeg -loglevel error -f lavfi -i testsrc2=size=640x360:rate=25:duration=20 -f lavfi -i sine=frequency=440:duration=20 \
  -c:v mpeg1video -c:a mp2 "$folder/0000 clip.mpg"
(cd "$folder" && for i in $(seq -w 1 1999); do : >"track$i.mp3"; done)

fail() { echo "exit_under_window_manager.sh: $*" >&2; exit 1; }
wait_window() {  # wait_window TITLE: the id of the visible window with that title
  local id
  id=$(timeout 30 xdotool search --sync --onlyvisible --name "$1" | head -1) || true
  [ -n "$id" ] || fail "no window named $1"
  echo "$id"
}
wait_gone() {    # wait_gone ID
  for _ in $(seq 300); do
    xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 0
    sleep 0.1
  done
  fail "window $1 did not close"
}
managed_window() {  # the client window the window manager lists for the process
  for _ in $(seq 300); do
    local id
    id=$(wmctrl -l -p | awk -v pid="$pid" '$3 == pid { print $1; exit }')
    [ -n "$id" ] && { printf '%d\n' "$id"; return 0; }
    sleep 0.1
  done
  fail "the window manager lists no window of the program"
}
colours() {      # colours ID: how many colours the window's pixels hold
  import -window "$1" -format '%k' info:
}

HOME=$home "$program" &
pid=$!
main=$(managed_window)
xdotool windowfocus --sync "$main"

xdotool key ctrl+f
dialog=$(wait_window 'ファイルを開く')
xdotool windowfocus --sync "$dialog"
xdotool key Escape
wait_gone "$dialog"

xdotool windowfocus --sync "$main"
xdotool key ctrl+g
browser=$(wait_window 'フォルダの参照')
xdotool windowfocus --sync "$browser"
xdotool key alt+f ctrl+a
xdotool type --delay 5 "$folder"
xdotool key Return
sleep 0.3
xdotool key Return
wait_gone "$browser"

# The first line, double-clicked, plays the video: its picture fills the player with colours.
sleep 1
xdotool mousemove --window "$main" 40 112 click --repeat 2 --delay 80 1
for _ in $(seq 150); do
  [ "$(colours "$main")" -gt 200 ] && break
  sleep 0.2
done
[ "$(colours "$main")" -gt 200 ] || fail "the video did not play (the window holds $(colours "$main") colours)"
sleep 1

wmctrl -i -c "$main"
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the process still runs 10 s after its window was closed"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status"
# Nothing of it is left on the screen: no window named as ours in the whole tree.
if xwininfo -root -tree | grep -E '"(Kinoru|ファイルを開く|フォルダの参照)' >&2; then
  fail "windows of the program are left in the X server"
fi
echo "the program ended with its window"
