#!/usr/bin/env bash
# Builds Korvel for Windows (scripts/build-windows.sh) and runs its tests under Wine, in a fresh Wine
# prefix: the headless test program (model, document, link with virtual ports, simulated devices,
# firmware with the local server, korvel-cli), korvel-cli against the Linux one, the editor's window on
# a virtual display, quitting at a log-off, and the installer. Ends with ctest's summary line.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KORVEL_WINDOWS_BUILD_DIR:-$root/build-windows}"
bash "$root/scripts/build-windows.sh"
# The Linux korvel-cli the Windows one is compared with.
export KORVEL_LINUX_CLI="${KORVEL_BUILD_DIR:-$root/build}/bin/korvel-cli"
if [ ! -x "$KORVEL_LINUX_CLI" ]; then
  "$root/scripts/install-deps.sh"
  KORVEL_BUILD_DIR="$(dirname "$(dirname "$KORVEL_LINUX_CLI")")" "$root/scripts/build.sh" --target korvel-cli
fi

WINEPREFIX="$(mktemp -d /tmp/korvel-wine.XXXXXX)"
export WINEPREFIX WINEDEBUG=-all
cleanup() {
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
# The prefix's first start takes its time; the tests then share it.
echo "run-windows-tests: making the Wine prefix $WINEPREFIX"
"$root/scripts/windows/wine.sh" wineboot --init >/dev/null 2>&1
/usr/lib/wine/wineserver -w
cd "$build"
ctest --output-on-failure --timeout 600 -j2
