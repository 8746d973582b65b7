#!/usr/bin/env bash
# Makes the Debian package with CPack into a temporary folder and checks it
# with lintian: no errors; stripped; the libraries the program opens at first
# use among its dependencies, beside those shlibdeps found: every one in the
# program's table of them (printed by RUNTIME_LIBRARIES), each package the one
# that installs its file.
#   debian_package.sh BUILD_DIR RUNTIME_LIBRARIES
set -euo pipefail
build=$1
runtime_libraries=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >/dev/null
deb=$(ls "$out"/kinoru_*.deb)
lintian --fail-on error --suppress-tags initial-upload-closes-no-bugs "$deb"
depends=$(dpkg-deb -f "$deb" Depends)
# The relations one by one, without their versions.
relations=$(tr ',' '\n' <<<"$depends" | sed 's/(.*)//; s/^ *//; s/ *$//')
has_relation() { grep -qxF "$1" <<<"$relations"; }
has_relation libqt6widgets6 || { echo "Depends lacks libqt6widgets6 (shlibdeps): $depends" >&2; exit 1; }
table=$("$runtime_libraries")
[ "$(wc -l <<<"$table")" -ge 5 ] || { echo "the table of run-time libraries is too short: $table" >&2; exit 1; }
while read -r file package; do
  has_relation "$package" || { echo "Depends lacks $package, which installs $file: $depends" >&2; exit 1; }
  owners=$(dpkg -S "*/$file" 2>/dev/null | grep -E "^[^ ]+: /usr/lib/(x86_64-linux-gnu/)?$file\$" | cut -d: -f1 | sort -u)
  grep -qxF "$package" <<<"$owners" || { echo "$file is installed by '${owners:-no package}', not $package" >&2; exit 1; }
done <<<"$table"
dpkg-deb -x "$deb" "$out/root"
if file "$out/root/usr/bin/kinoru" | grep -q 'not stripped'; then echo "the program is not stripped" >&2; exit 1; fi
echo "$(basename "$deb"): lintian reports no errors"
