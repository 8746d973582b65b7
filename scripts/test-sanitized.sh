#!/usr/bin/env bash
# Builds the whole suite with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/ and runs it through CTest. Any report fails the run.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${KINORU_SANITIZE_BUILD_DIR:-$root/build-sanitize}
# intercept_tls_get_addr=0: this libasan (GCC 12) records a thread's dynamic TLS blocks with size
# 0, so it never scans them, except when a block lies 16 bytes into a page: then it reads the 16
# bytes before it as an old glibc's header. glibc 2.36 has no such header, so now and then the
# range was garbage and the leak check crashed at exit ("Tracer caught signal 11").
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
KINORU_BUILD_DIR=$build_dir KINORU_CMAKE_ARGS="-DKINORU_SANITIZE=ON" "$root/scripts/setup.sh" --tests RelWithDebInfo
cd "$build_dir"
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
ctest_args=(--output-on-failure --repeat until-pass:2 -j "$(nproc)" --timeout 900)
if [ -z "${DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 1920x1080x24" ctest "${ctest_args[@]}" "$@"
else
  ctest "${ctest_args[@]}" "$@"
fi
