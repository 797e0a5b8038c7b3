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
cd "$build"
# Everything in one display (openbox, for the editor's close): the prefix's desktop takes its window
# driver from the display it first starts in, and without one no window can be made, not even JUCE's
# hidden message window, without which nothing posted from another thread reaches the message loop.
# The prefix's first start takes its time; the tests then share it.
echo "run-windows-tests: making the Wine prefix $WINEPREFIX"
KORVEL_WM=openbox "$root/scripts/with-display.sh" bash -c '
  "$1/scripts/windows/wine.sh" wineboot --init >/dev/null 2>&1
  /usr/lib/wine/wineserver -w
  ctest --output-on-failure --timeout 600 -j2' run-windows-tests "$root"
