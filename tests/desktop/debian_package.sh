#!/usr/bin/env bash
# Makes the Debian package with CPack into a temporary folder and checks it
# with lintian: no errors; stripped; the libraries the program opens at first
# use among its dependencies, beside those shlibdeps found.
#   debian_package.sh BUILD_DIR
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >/dev/null
deb=$(ls "$out"/kinoru_*.deb)
lintian --fail-on error --suppress-tags initial-upload-closes-no-bugs "$deb"
depends=$(dpkg-deb -f "$deb" Depends)
for package in libmpv2 libavformat libqt6widgets6 qt6-qpa-plugins; do
  case "$depends" in *"$package"*) ;; *) echo "Depends lacks $package: $depends" >&2; exit 1 ;; esac
done
dpkg-deb -x "$deb" "$out/root"
if file "$out/root/usr/bin/kinoru" | grep -q 'not stripped'; then echo "the program is not stripped" >&2; exit 1; fi
echo "$(basename "$deb"): lintian reports no errors"
