#!/usr/bin/env bash
# Installs what is missing (Debian 12), then configures and builds Kinoru.
# Usage: scripts/setup.sh [--tests] [build-type]   (default Release); build folder: build/
# --tests also installs the test-only packages and builds the tests and benchmarks.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
with_tests=OFF
if [ "${1:-}" = --tests ]; then
  with_tests=ON
  shift
fi
build_type=${1:-Release}
build_dir=${KINORU_BUILD_DIR:-$root/build}

# packages.txt: one package a line, '#' starts a comment, "test:" marks a package
# that only the tests and benchmarks need.
mapfile -t listed < <(sed -e 's/#.*//' -e 's/[[:space:]]*$//' -e '/^[[:space:]]*$/d' "$root/scripts/packages.txt")
wanted=()
for line in "${listed[@]}"; do
  if [[ $line =~ ^test:[[:space:]]*(.+)$ ]]; then
    [ "$with_tests" = ON ] && wanted+=("${BASH_REMATCH[1]}")
  else
    wanted+=("$line")
  fi
done
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then
    as_root=()
  elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
  else
    echo "kinoru: these Debian packages are missing: ${missing[*]}" >&2
    echo "kinoru: run this script as root or install sudo, then try again." >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE="$build_type" -DKINORU_BUILD_TESTS="$with_tests" \
  ${KINORU_CMAKE_ARGS:-} >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
