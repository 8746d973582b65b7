# Sourced by the test scripts: what both passes of the suite share.

# Makes the run's own home and XDG folders and removes them when the script
# exits: nothing the tests or the tools they start write lands in the user's
# home (each test program also makes its own).
use_temporary_home() {
  run_home=$(mktemp -d "${TMPDIR:-/tmp}/kinoru-test-run-XXXXXX")
  trap 'rm -rf "$run_home"' EXIT
  export HOME=$run_home XDG_CONFIG_HOME=$run_home/.config XDG_DATA_HOME=$run_home/.local/share \
    XDG_CACHE_HOME=$run_home/.cache XDG_RUNTIME_DIR=$run_home/runtime
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
}

# Runs ctest with the arguments given, in the current folder, under Xvfb when
# there is no display. A test that fails runs once more: under a parallel run
# Xvfb now and then drops a new client's connection, and Qt's X11 plugin then
# ends the test program at its start.
run_ctest() {
  local args=(--output-on-failure --repeat until-pass:2 -j "$(nproc)" "$@")
  if [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1920x1080x24" ctest "${args[@]}"
  else
    ctest "${args[@]}"
  fi
}
