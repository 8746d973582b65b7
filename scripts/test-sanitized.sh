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
# shellcheck source=scripts/test-environment.sh
source "$root/scripts/test-environment.sh"
use_temporary_home
run_ctest --timeout 900 "$@"
