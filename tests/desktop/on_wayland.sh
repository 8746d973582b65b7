#!/usr/bin/env bash
# Runs a command as a client of a Wayland compositor of its own, as on a
# Wayland desktop: an X server (Xvfb) of its own hosts the compositor's X11
# backend, which has a seat (keyboard and pointer: xdotool's keys on that X
# server reach the focused client, and the root window's pixels there are what
# the compositor shows). A headless backend has no seat, and Qt's text input
# fails without one.
# KINORU_WAYLAND_COMPOSITOR names the compositor: weston (the default),
# mutter (GNOME's), kwin (KDE's) or sway (wlroots'). Each is started as its own
# project ships it, with what it needs here, in the table of start_* below.
# The command gets WAYLAND_DISPLAY, QT_QPA_PLATFORM=wayland and
# KINORU_EXPECTED_PLATFORM=wayland (a test program fails when it is not a
# Wayland client), and no DISPLAY, as a Wayland client: that X server's name
# is in KINORU_HOST_DISPLAY, for the tools that drive or read the compositor
# through it. The script exits with the command's status, or 77 with the
# reason on stderr when the compositor cannot run on this machine (not
# installed, refuses to start).
# KINORU_WAYLAND_SCALE=N gives Weston's output N device pixels to each of its
# pixels (a whole number, as Wayland's buffer scale is; 1 by default): the
# output keeps its 1400 x 900 pixels, in an X server N times as large.
#   [KINORU_WAYLAND_COMPOSITOR=NAME] [KINORU_WAYLAND_SCALE=N] on_wayland.sh COMMAND [ARG...]
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: on_wayland.sh COMMAND [ARG...]" >&2; exit 2; }
compositor=${KINORU_WAYLAND_COMPOSITOR:-weston}
scale=${KINORU_WAYLAND_SCALE:-1}
[[ $scale =~ ^[1-4]$ ]] || { echo "KINORU_WAYLAND_SCALE must be 1, 2, 3 or 4" >&2; exit 2; }
[ "$scale" = 1 ] || [ "$compositor" = weston ] || { echo "KINORU_WAYLAND_SCALE is for weston only" >&2; exit 2; }
readonly width=1400 height=900 cannot_run=77
work=$(mktemp -d)
xvfb_pid= compositor_pid= bus_pid=
stop() {  # stop PID: ends a process started here, whatever its status then
  [ -n "$1" ] && kill "$1" 2>/dev/null && { wait "$1" 2>/dev/null || true; }
  return 0
}
cleanup() {
  stop "$compositor_pid"
  stop "$bus_pid"
  stop "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT

skip() {  # skip REASON [LOG]: this compositor cannot run here
  echo "SKIPPED on $compositor: $1" >&2
  [ -n "${2:-}" ] && tail -n 20 "$2" >&2
  exit "$cannot_run"
}

# The compositor's user: the one running this script, or "nobody" in place of
# root for a compositor that refuses root. Its runtime folder, home and
# session bus are its own, as a desktop session's are.
as_user=()
user_home=$work/user
runtime=$user_home/runtime
make_user_folders() {  # make_user_folders [unprivileged]
  mkdir -p "$user_home/home" "$runtime"
  chmod 700 "$runtime"
  if [ "${1:-}" = unprivileged ] && [ "$(id -u)" -eq 0 ]; then
    chmod 711 "$work"
    chown -R 65534:65534 "$user_home"
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
    "${as_user[@]}" true 2>/dev/null || skip "this machine does not let root run a program as the user nobody"
  fi
}
# A session bus of the compositor's user, for the compositors that own names on it.
start_session_bus() {
  command -v dbus-daemon >/dev/null || skip "dbus-daemon is not installed"
  "${as_user[@]}" env -i PATH="$PATH" HOME="$user_home/home" XDG_RUNTIME_DIR="$runtime" \
    dbus-daemon --session --nofork --address="unix:path=$runtime/bus" >"$work/bus.log" 2>&1 &
  bus_pid=$!
  for _ in $(seq 100); do
    [ -S "$runtime/bus" ] && return 0
    kill -0 "$bus_pid" 2>/dev/null || break
    sleep 0.05
  done
  skip "the compositor's session bus did not start" "$work/bus.log"
}
# The compositor's environment: its user's folders and bus, the X server, and
# nothing of the client's Qt platform. Run in the background, in place of its
# subshell, in a session of its own: KWin signals its whole process group as it ends.
compositor_env() {
  exec setsid "${as_user[@]}" env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u WAYLAND_SOCKET \
    HOME="$user_home/home" XDG_RUNTIME_DIR="$runtime" XDG_CONFIG_HOME="$user_home/home/.config" \
    ${bus_pid:+DBUS_SESSION_BUS_ADDRESS=unix:path=$runtime/bus} DISPLAY="$DISPLAY" "$@"
}

socket=kinoru-wayland-$$
# Each start_* starts its compositor in the background, on $runtime/$socket,
# its log in $work/compositor.log, and sets compositor_pid.
start_weston() {
  make_user_folders
  # No panel: the whole output is the desktop's work area. No closing fade:
  # Weston hands the keyboard back to the window under a closed dialog only
  # once the fade has ended (about 0.9 s), and keys sent meanwhile are lost.
  printf '[shell]\npanel-position=none\nclose-animation=none\n[core]\nidle-time=0\n' >"$work/weston.ini"
  compositor_env weston --config="$work/weston.ini" --backend=x11-backend.so --use-pixman --idle-time=0 \
    --socket="$socket" --width="$width" --height="$height" --scale="$scale" >"$work/compositor.log" 2>&1 &
  compositor_pid=$!
}
start_mutter() {
  make_user_folders
  start_session_bus
  # The nested backend's output takes its size from this variable alone. No
  # X11: Kinoru is a Wayland client, and mutter then needs no Xwayland.
  compositor_env MUTTER_DEBUG_DUMMY_MODE_SPECS="${width}x$height" \
    mutter --nested --wayland --no-x11 --wayland-display="$socket" >"$work/compositor.log" 2>&1 &
  compositor_pid=$!
}
start_kwin() {
  make_user_folders
  start_session_bus
  # Debian's kwin_wayland carries a file capability (cap_sys_resource, for its
  # scheduling priority), and a container may refuse to run a program with
  # one (EPERM): a plain copy carries none. KWin composites with QPainter:
  # its OpenGL scene on the X11 backend binds X pixmaps to EGL images, which
  # Mesa's software OpenGL on Xvfb cannot do.
  cp "$(command -v kwin_wayland)" "$work/kwin_wayland"
  compositor_env KWIN_COMPOSE=Q "$work/kwin_wayland" --x11-display "$DISPLAY" --socket "$socket" \
    --width "$width" --height "$height" --no-lockscreen --no-global-shortcuts --no-kactivities \
    >"$work/compositor.log" 2>&1 &
  compositor_pid=$!
}
start_sway() {
  # sway refuses to run as root.
  make_user_folders unprivileged
  start_session_bus
  # Windows float at the size they ask for, as on a stacking desktop (sway
  # would tile them), and no bar. The wallpaper's colour shows through any
  # picture drawn see-through.
  mkdir -p "$user_home/home/.config"
  printf '%s\n' "output * mode ${width}x$height" 'output * bg #7a5a30 solid_color' 'xwayland disable' \
    'for_window [title=".*"] floating enable' >"$work/sway.config"
  chmod 644 "$work/sway.config"
  compositor_env WLR_BACKENDS=x11 WLR_X11_OUTPUTS=1 WLR_RENDERER=pixman \
    sway --config "$work/sway.config" >"$work/compositor.log" 2>&1 &
  compositor_pid=$!
  # sway names its socket itself, the first free wayland-N of its runtime folder.
  socket=wayland-?
}
declare -A program=([weston]=weston [mutter]=mutter [kwin]=kwin_wayland [sway]=sway)
[ -n "${program[$compositor]:-}" ] || { echo "KINORU_WAYLAND_COMPOSITOR must be weston, mutter, kwin or sway" >&2; exit 2; }
command -v "${program[$compositor]}" >/dev/null || skip "${program[$compositor]} is not installed"

# An X server of its own on the first free display number, as it reports it.
exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 $((width * scale))x$((height * scale))x24 -nolisten tcp -noreset \
  >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 20 -u "$displayfd" number || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=:$number

socket_made() {  # true once the compositor's socket is there, at $socket_path
  local path
  for path in "$runtime"/$socket; do
    [ -S "$path" ] && socket_path=$path && return 0
  done
  return 1
}
"start_$compositor"
for _ in $(seq 400); do
  socket_made && break
  kill -0 "$compositor_pid" 2>/dev/null || skip "${program[$compositor]} did not start" "$work/compositor.log"
  sleep 0.05
done
socket_made || skip "${program[$compositor]} made no socket in 20 s" "$work/compositor.log"
# The output's X window, mapped at the X server's origin once the compositor has drawn.
sleep 0.5
# The pointer rests in the corner, off the windows the tests grab, and inside
# the output's X window, which so has the X server's keyboard focus. mutter's
# nested output gives no pointer motion to its clients until a first click.
xdotool mousemove 0 0
[ "$compositor" = mutter ] && xdotool click 1

# The client's runtime folder: the compositor's, unless that is another user's.
client_runtime=$runtime
if [ ${#as_user[@]} -gt 0 ]; then
  client_runtime=$work/client-runtime
  mkdir -m 700 "$client_runtime"
fi
status=0
# By its whole path: a test program moves XDG_RUNTIME_DIR into a home of its own.
XDG_RUNTIME_DIR=$client_runtime KINORU_HOST_DISPLAY=$DISPLAY WAYLAND_DISPLAY=$socket_path QT_QPA_PLATFORM=wayland \
  KINORU_EXPECTED_PLATFORM=wayland env -u DISPLAY "$@" || status=$?
exit "$status"
