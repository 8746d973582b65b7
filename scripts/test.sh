#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite through CTest, under Xvfb when there is no display.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh" "${KINORU_BUILD_TYPE:-Release}"
build_dir=${KINORU_BUILD_DIR:-$root/build}
cd "$build_dir"
ctest_args=(--output-on-failure -j "$(nproc)" --timeout 600)
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" ctest "${ctest_args[@]}" "$@"
fi
exec ctest "${ctest_args[@]}" "$@"
