#!/usr/bin/env bash
# Kinoru's player component beside the mpv command line, on the same files in one
# X server: the time from giving a file to its first frame on screen, and the gap
# of an automatic advance (end of one file to the first frame of the next).
# Prints each median and the ratio Kinoru / mpv (target: 1.2 or less).
# Usage: bench/playback_vs_mpv.sh [runs]   (build first: scripts/setup.sh --tests Release)
# Installs the mpv command line when it is missing (for this comparison only).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${KINORU_BUILD_DIR:-$root/build}
runs=${1:-15}
bench="$build_dir/bench/playback_engine_bench"
[ -x "$bench" ] || { echo "playback_vs_mpv: $bench is missing; build first (scripts/setup.sh --tests Release)" >&2; exit 1; }

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi
if ! command -v mpv >/dev/null 2>&1; then
  if [ "$(id -u)" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq mpv >/dev/null
  else
    echo "playback_vs_mpv: the mpv command line is missing: apt-get install mpv" >&2
    exit 1
  fi
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
make_video() {  # name seconds
  ffmpeg -hide_banner -loglevel error -y \
    -f lavfi -i "testsrc=size=320x240:rate=25:duration=$2" -f lavfi -i "sine=frequency=440:duration=$2" \
    -c:v mpeg1video -q:v 4 -c:a mp2 -f mpeg -shortest "$work/$1"
}
make_video first.mpg 3
make_video a.mpg 0.5
make_video b.mpg 3

median() { sort -n | awk '{v[NR]=$1} END {if (NR == 0) exit 1; print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

# Kinoru: Google Benchmark's median of the manual times, in milliseconds.
KINORU_BENCH_MEDIA="$work" "$bench" --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
  --benchmark_format=json 2>/dev/null >"$work/kinoru.json"
kinoru_ms() {
  python3 -c 'import json,sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b["name"].startswith(sys.argv[2]) and b.get("aggregate_name") == "median":
        print(b["real_time"])' "$work/kinoru.json" "$1"
}
k_first=$(kinoru_ms BM_FirstFrame)
k_advance=$(kinoru_ms BM_AutoAdvance)

# mpv: its own log clock. First frame: from the player's start to "first video frame
# ... shown". Advance: from the end of a.mpg ("finished playback") to b.mpg's first frame.
# The same picture size (800x600, unscaled) and the same fallback to silent audio.
mpv_opts=(--no-config --terminal=no --msg-time -v --vo=gpu --gpu-api=opengl --gpu-context=x11egl --gpu-sw=yes
          --audio-fallback-to-null=yes --geometry=800x600 --video-unscaled=yes)
for i in $(seq "$runs"); do
  mpv "${mpv_opts[@]}" --frames=1 --log-file="$work/first.log" "$work/first.mpg" >/dev/null 2>&1 || true
  grep -m1 'first video frame after restart shown' "$work/first.log" | sed 's/^\[ *\([0-9.]*\)\].*/\1/' >>"$work/mpv-first.txt"
  mpv "${mpv_opts[@]}" --log-file="$work/advance.log" "$work/a.mpg" "$work/b.mpg" >/dev/null 2>&1 || true
  awk '/finished playback/ && !e {sub(/^\[ */, ""); e = $1 + 0}
       /first video frame after restart shown/ && e && !f {sub(/^\[ */, ""); f = $1 + 0}
       END {if (e && f) print f - e}' "$work/advance.log" >>"$work/mpv-advance.txt"
done
m_first=$(awk '{print $1 * 1000}' "$work/mpv-first.txt" | median)
m_advance=$(awk '{print $1 * 1000}' "$work/mpv-advance.txt" | median)

report() {  # label kinoru mpv
  awk -v l="$1" -v k="$2" -v m="$3" 'BEGIN {printf "%-28s kinoru %8.1f ms   mpv %8.1f ms   ratio %.2fx\n", l, k, m, k / m}'
}
echo "median of $runs runs each"
report "first frame" "$k_first" "$m_first"
report "automatic advance" "$k_advance" "$m_advance"
