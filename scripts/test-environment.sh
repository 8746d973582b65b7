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

# Runs ctest with the arguments given, in the current folder. Each test has its
# own X server, or none, whatever display this shell has
# (tests/fixtures/own_display.sh), so they run side by side: twice as many as
# there are cores, since most of a window test's time goes in waiting for
# media to play, but no more than 16 (a sanitizer build's test programs are
# large). A test runs once: one that fails now and then is a fault to find,
# not to run again.
run_ctest() {
  local jobs=$((2 * $(nproc)))
  [ "$jobs" -le 16 ] || jobs=16
  ctest --output-on-failure -j "$jobs" "$@"
}
