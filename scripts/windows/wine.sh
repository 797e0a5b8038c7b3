#!/usr/bin/env bash
# Runs a Windows program under Wine's 64-bit loader, quietly, in $WINEPREFIX (scripts/run-windows-tests.sh
# makes a fresh one). Used as the emulator of the cross-built test programs.
set -euo pipefail
loader=${KORVEL_WINE64:-/usr/lib/wine/wine64}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEPREFIX=${WINEPREFIX:?"set WINEPREFIX to a Wine prefix of the test run"}
exec "$loader" "$@"
