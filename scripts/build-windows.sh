#!/usr/bin/env bash
# Cross-builds Korvel for 64-bit Windows into build-windows/ (run as root on Debian 12; installs what it
# needs first): korvel.exe, korvel-cli.exe, the stand-in bootloader tool and the headless test program
# in bin\ with the pictures in Resources\ beside it, and the installer Korvel-<version>-win64.exe.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KORVEL_WINDOWS_BUILD_DIR:-$root/build-windows}"
toolchain="$root/cmake/windows/mingw-w64-x86_64.cmake"
"$root/scripts/install-deps.sh" --windows
export CCACHE_SLOPPINESS=time_macros

bash "$root/scripts/windows/build-libraries.sh" "$build/libraries" "$toolchain"

# The icon of the program, the Start menu and the installer: the taskbar picture at Windows' sizes.
mkdir -p "$build/packaging"
icon="$build/packaging/korvel.ico"
if [ ! -s "$icon" ] || [ "$root/Resources/Assets/Arvix-big256.png" -nt "$icon" ]; then
  convert "$root/Resources/Assets/Arvix-big256.png" -define icon:auto-resize=256,48,32,16 "$icon"
fi

# JUCE's CMake package is the build machine's own (Debian's juce-modules-source), not the target's.
juce_dir=$(dirname "$(dpkg -L juce-modules-source | grep '/JUCEConfig.cmake$' | head -1)")
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DJUCE_DIR="$juce_dir" \
  -DKORVEL_WINDOWS_LIBRARIES="$build/libraries" -DKORVEL_WINDOWS_ICON="$icon" | { grep -E '^-- juce_gui_basics' || true; }
cmake --build "$build" --parallel "$(nproc)" --target Korvel korvel-cli korvel-blhost-sim korvel_tests korvel_key_tests korvel_resources
(cd "$build" && cpack -G NSIS -C Release >/dev/null)
echo "build-windows: $(cd "$build" && ls bin/*.exe Korvel-*-win64.exe | tr '\n' ' ')"
