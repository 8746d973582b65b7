#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite through CTest (each window test
# on an X server of its own); then the same suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer (scripts/test-sanitized.sh). KINORU_SKIP_SANITIZE=1
# runs the first pass only.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh" --tests "${KINORU_BUILD_TYPE:-Release}"
build_dir=${KINORU_BUILD_DIR:-$root/build}
# shellcheck source=scripts/test-environment.sh
source "$root/scripts/test-environment.sh"
use_temporary_home
(cd "$build_dir" && run_ctest --timeout 600 "$@")
if [ "${KINORU_SKIP_SANITIZE:-0}" != 1 ]; then
  echo "== the same suite under AddressSanitizer and UndefinedBehaviorSanitizer"
  "$root/scripts/test-sanitized.sh" "$@"
fi
