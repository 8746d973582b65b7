# shellcheck shell=bash
# Sourced by the benchmarks that play sound: a PulseAudio server of the run's
# own, set up as a desktop's is (the modules of Debian's default.pa that apply
# without sound hardware: stream and device restore, suspend on idle, role
# corking, filters), whose only output is a null sink, "capture", whose
# monitor can be recorded. Its state and databases go into a folder of the run.
#
# start_sound_server FOLDER NAME: starts it under FOLDER (runtime and home of its
# own) and points PULSE_SERVER at it; sets sound_pid for stop_sound_server. NAME
# heads the messages. Fails when the server does not answer within 5 s. Its
# socket, FOLDER/pulse-native, takes any local user (VLC runs as nobody when
# the run is root's); it lies in the run's own folder.
# stop_sound_server: stops it (nothing when none runs).
start_sound_server() {
  local dir=$1 name=$2
  mkdir -p -m 700 "$dir/pulse-runtime" "$dir/pulse-home"
  # The server's own runtime and home: the client sockets and databases stay in
  # the run's folder. Off the session bus, where only one server may take its
  # name: a run may start a new one beside one that has run for a while.
  env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY HOME="$dir/pulse-home" XDG_RUNTIME_DIR="$dir/pulse-runtime" \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --log-target=stderr --log-level=notice \
    -L module-device-restore -L module-stream-restore -L module-card-restore -L module-augment-properties \
    -L "module-native-protocol-unix socket=$dir/pulse-native auth-anonymous=1" -L module-default-device-restore \
    -L "module-null-sink sink_name=capture rate=44100 channels=2" \
    -L module-intended-roles -L module-suspend-on-idle -L module-position-event-sounds -L module-role-cork \
    -L module-filter-heuristics -L module-filter-apply \
    >/dev/null 2>"$dir/pulse.log" &
  sound_pid=$!
  export PULSE_SERVER=unix:$dir/pulse-native
  local _
  for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  if ! pactl info >/dev/null 2>&1; then
    echo "$name: the sound server did not start:" >&2
    cat "$dir/pulse.log" >&2
    stop_sound_server
    return 1
  fi
  pactl set-default-sink capture
}

stop_sound_server() {
  [ -n "${sound_pid:-}" ] || return 0
  kill "$sound_pid" 2>/dev/null && wait "$sound_pid" 2>/dev/null
  sound_pid=
  unset PULSE_SERVER
  return 0
}
