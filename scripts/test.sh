#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite through CTest, under Xvfb when
# there is no display; then the same suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer (scripts/test-sanitized.sh). KINORU_SKIP_SANITIZE=1
# runs the first pass only.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh" --tests "${KINORU_BUILD_TYPE:-Release}"
build_dir=${KINORU_BUILD_DIR:-$root/build}
# The run's own home and XDG folders, removed afterwards: nothing the tests or the
# tools they start write lands in the user's home (each test program also makes its own).
run_home=$(mktemp -d "${TMPDIR:-/tmp}/kinoru-test-run-XXXXXX")
trap 'rm -rf "$run_home"' EXIT
export HOME=$run_home XDG_CONFIG_HOME=$run_home/.config XDG_DATA_HOME=$run_home/.local/share \
  XDG_CACHE_HOME=$run_home/.cache XDG_RUNTIME_DIR=$run_home/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# A test that fails runs once more: under a parallel run Xvfb now and then drops a
# new client's connection, and Qt's X11 plugin then ends the test program at start.
ctest_args=(--output-on-failure --repeat until-pass:2 -j "$(nproc)" --timeout 600)
run_ctest() {
  if [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1920x1080x24" ctest "$@"
  else
    ctest "$@"
  fi
}
(cd "$build_dir" && run_ctest "${ctest_args[@]}" "$@")
if [ "${KINORU_SKIP_SANITIZE:-0}" != 1 ]; then
  echo "== the same suite under AddressSanitizer and UndefinedBehaviorSanitizer"
  "$root/scripts/test-sanitized.sh" "$@"
fi
