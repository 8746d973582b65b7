#!/usr/bin/env bash
# Long runs of the libFuzzer harnesses of fuzz/ (the test suite gives each 20 s).
# Usage: scripts/fuzz.sh [SECONDS] [HARNESS...]   (default 600 s each, all harnesses in turn)
# Builds them first (scripts/setup.sh --tests, once). New inputs that reach new
# code go to build/fuzz-corpus/NAME; a crash, a leak or a slow input is written
# there as NAME-crash-*, NAME-leak-* or NAME-timeout-* and ends that harness's run.
# A slow metafile found this way belongs in tests/media/slow_metafiles/ as a regression case.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${KINORU_BUILD_DIR:-$root/build}
seconds=${1:-600}
shift || true
harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  harnesses=(metafile_reader_fuzzer midi_reader_fuzzer midi_pcm_stream_fuzzer uri_list_fuzzer name_order_fuzzer)
fi
[ -x "$build_dir/fuzz-clang/${harnesses[0]}" ] || "$root/scripts/setup.sh" --tests
cmake --build "$build_dir" --target kinoru_fuzzers -j "$(nproc)"
status=0
for name in "${harnesses[@]}"; do
  found=$build_dir/fuzz-corpus/$name
  mkdir -p "$found"
  echo "== $name: $seconds s"
  # -timeout: an input that takes over 2 s is reported as slow, which is what the readers' bounds forbid.
  "$build_dir/fuzz-clang/$name" -max_total_time="$seconds" -timeout=2 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$found-" "$found" "$root/fuzz/corpus/$name" || status=1
done
exit $status
