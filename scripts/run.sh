#!/usr/bin/env bash
# Sets up, builds in release mode and starts Kinoru.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "kinoru: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "kinoru: start it from a desktop session, or under a virtual X server: xvfb-run -a scripts/run.sh" >&2
  exit 1
fi
"$root/scripts/setup.sh" Release
exec "${KINORU_BUILD_DIR:-$root/build}/src/kinoru"
