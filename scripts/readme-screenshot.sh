#!/usr/bin/env bash
# Makes docs/kinoru-playing.png, the README's picture of the window playing a
# video with its controls: the acceptance test that grabs it runs under Xvfb
# with media it makes itself, and the grab is reduced to a small palette PNG.
# Usage: scripts/readme-screenshot.sh   (after scripts/setup.sh --tests; build folder: build/)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KINORU_BUILD_DIR:-$root/build}
(cd "$build" && xvfb-run -a -s "-screen 0 1280x800x24" ctest -R '^PlayingWindow\.' --output-on-failure)
convert "$build/test-output/playing-window.png" -colors 64 -strip "PNG8:$root/docs/kinoru-playing.png"
ls -l "$root/docs/kinoru-playing.png"
