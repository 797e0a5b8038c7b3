#!/usr/bin/env bash
# Builds the Debian package (Release) into build/ and checks it (tests/package/check-package.sh):
# validators, lintian, and install, run and removal on a clean Debian 12 made with debootstrap.
# Run as root; it installs what it needs first.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KORVEL_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh" --package
"$root/scripts/build.sh"
rm -f "$build"/korvel_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/korvel_*.deb)
echo "package: $deb"
# No window manager: the editor's window keeps the size it asks for.
KORVEL_NO_WM=1 "$root/scripts/with-display.sh" bash "$root/tests/package/check-package.sh" "$deb"
