#!/usr/bin/env bash
# A MIDI song beside an MP3 of the same length, played the way the player plays
# each (bench/midi_play_probe), interleaved round by round in fresh processes:
# the time from giving the file to its first sound, CPU per second of play, and
# resident memory after the play. Targets: first sound within 1.5x and CPU
# within 2x of the MP3's; memory no more than 20 MB above the MP3's.
# Usage: bench/midi_vs_mp3.sh [rounds] [seconds of play]   (default 5 rounds, 30 s)
# The songs are 10 minutes long: a melody written byte by byte, a tone by ffmpeg.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${KINORU_BUILD_DIR:-$root/build}
rounds=${1:-5}
play=${2:-30}
probe="$build_dir/bench/midi_play_probe"
maker="$build_dir/bench/midi_song_maker"
for tool in "$probe" "$maker"; do
  [ -x "$tool" ] || { echo "midi_vs_mp3: $tool is missing; build first (scripts/setup.sh Release)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$maker" 600 "$work/song.mid"
ffmpeg -hide_banner -loglevel error -y -f lavfi -i "sine=frequency=440:duration=600" -c:a libmp3lame "$work/song.mp3"

declare -A first cpu rss
for ((r = 0; r < rounds; r++)); do
  for kind in mid mp3; do
    line=$("$probe" "$play" "$work/song.$kind")
    eval "$(echo "$line" | sed 's/ /\n/g' | sed "s/^\([a-z_]*\)=/\1_$kind+=(/; s/$/)/")"
  done
done

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
report() {  # label, MIDI values name, MP3 values name
  local -n m=$2 p=$3
  local mm pm
  mm=$(median "${m[@]}")
  pm=$(median "${p[@]}")
  awk -v l="$1" -v m="$mm" -v p="$pm" 'BEGIN {printf "%-34s MIDI %8.1f   MP3 %8.1f   MIDI/MP3 %.2fx   MIDI-MP3 %+.1f\n", l, m, p, m / p, m - p}'
}
echo "MIDI vs MP3, 10-minute songs, $rounds rounds of $play s, medians ($(nproc) cores)"
report "first sound (ms)" first_sound_ms_mid first_sound_ms_mp3
report "CPU per second played (ms/s)" cpu_ms_per_s_mid cpu_ms_per_s_mp3
report "resident memory after play (MB)" rss_mb_mid rss_mb_mp3
