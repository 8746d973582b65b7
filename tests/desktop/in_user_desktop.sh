#!/usr/bin/env bash
# Runs a command inside a desktop as a user's X11 session has it: an X server of
# its own (Xvfb, 1920x1080x24), a window manager (openbox), a session D-Bus
# (dbus-run-session), the accessibility bus (at-spi2-core, started on the bus as
# a desktop starts it) and a sound server (PulseAudio, whose one sink plays to
# nothing). The command sees DISPLAY, DBUS_SESSION_BUS_ADDRESS, PULSE_SERVER and
# XDG_RUNTIME_DIR; its exit status is this script's.
#
# Usage: tests/desktop/in_user_desktop.sh COMMAND [ARGS...]
set -euo pipefail

if [ -z "${KINORU_IN_USER_DESKTOP_BUS:-}" ]; then
  exec env KINORU_IN_USER_DESKTOP_BUS=1 dbus-run-session -- "$0" "$@"
fi
unset KINORU_IN_USER_DESKTOP_BUS

for tool in Xvfb openbox pulseaudio pactl; do
  command -v "$tool" >/dev/null || { echo "in_user_desktop.sh: $tool is missing" >&2; exit 1; }
done

tmp=$(mktemp -d /tmp/kinoru-desktop.XXXXXX)
pids=()
cleanup() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  rm -rf "$tmp"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$tmp/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The X server picks a free display and writes its number on descriptor 3.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.05; done
[ -s "$tmp/display" ] || { echo "in_user_desktop.sh: Xvfb did not start:" >&2; cat "$tmp/xvfb.log" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$tmp/display")

openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
pids+=($!)
# The manager is up once it names itself on the root window.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' \
  || { echo "in_user_desktop.sh: openbox did not start:" >&2; cat "$tmp/openbox.log" >&2; exit 1; }

export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native
pulseaudio -n --daemonize=no --exit-idle-time=-1 --log-target=stderr \
  -L "module-native-protocol-unix" -L "module-null-sink sink_name=speakers" -L "module-always-sink" \
  2>"$tmp/pulse.log" &
pids+=($!)
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done
pactl info >/dev/null 2>&1 || { echo "in_user_desktop.sh: pulseaudio did not start:" >&2; cat "$tmp/pulse.log" >&2; exit 1; }
pactl set-default-sink speakers

# The accessibility bus, asked for as a desktop's session asks for it (the
# session bus starts its launcher), so toolkits find it there.
if [ -x /usr/libexec/at-spi-bus-launcher ]; then
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 || true
fi

"$@"
