#!/usr/bin/env bash
# Installs the build into a temporary prefix as `cmake --install` does and
# checks what the desktop reads: the program, its desktop entry and AppStream
# metainfo (each through its validator), the icons; then starts the installed
# program, which must show its window and quit on Ctrl+Q.
#   install_and_start.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1
id=$2
prefix=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/kinoru share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
            share/icons/hicolor/scalable/apps/$id.svg share/doc/kinoru/copyright share/doc/kinoru/changelog.Debian.gz; do
  [ -e "$prefix/$file" ] || { echo "not installed: $file" >&2; exit 1; }
done
for side in 16 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${side}x${side}/apps/$id.png
  size=$(identify -format '%wx%h' "$png")
  [ "$size" = "${side}x${side}" ] || { echo "$png is $size" >&2; exit 1; }
done

desktop-file-validate "$prefix/share/applications/$id.desktop"
# The entry starts the program with no field code and offers no file types:
# the program reads no command line, so one window per file would open empty.
entry=$prefix/share/applications/$id.desktop
grep -qx 'Exec=kinoru' "$entry" || { echo "Exec is not the bare program name" >&2; exit 1; }
if grep -q '^MimeType=' "$entry"; then echo "the entry offers file types" >&2; exit 1; fi
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"

XDG_CONFIG_HOME=$prefix/config "$prefix/bin/kinoru" &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" | head -1)
[ -n "$window" ] || { echo "the installed program showed no window" >&2; exit 1; }
xdotool windowfocus --sync "$window"
xdotool key ctrl+q
timeout 30 tail --pid="$pid" -f /dev/null
wait "$pid"
pid=
echo "installed into a temporary prefix; the program started and quit"
