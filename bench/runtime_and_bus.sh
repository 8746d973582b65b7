# shellcheck shell=bash
# Sourced by the start-up benchmarks: every program gets a runtime folder of the
# run's own, so none probes a desktop session it does not have, and a session
# bus, as on a desktop. Without one, libdbus looks for dbus-launch at the first
# call, forking and searching PATH (about 3.5 ms here), which no user's start pays.
#
# use_runtime_and_bus FOLDER NAME: makes FOLDER/runtime the runtime folder and, when
# the environment names no session bus, starts one there; sets bus_pid (empty when
# none was started) for the caller's clean-up to stop. NAME heads the warning
# printed when dbus-daemon is missing.
use_runtime_and_bus() {
  export XDG_RUNTIME_DIR=$1/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  bus_pid=
  [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || return 0
  bus_pid=$(dbus-daemon --session --fork --print-pid --address="unix:path=$XDG_RUNTIME_DIR/bus" 2>/dev/null) || bus_pid=
  if [ -n "$bus_pid" ]; then
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/bus
  else
    echo "$2: no dbus-daemon; the programs start without a session bus" >&2
  fi
}
