#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build, run and test Korvel (run as root); with --package
# also those that build and check the Debian package (scripts/package.sh), with --fuzz those that
# build the fuzzing harnesses (scripts/fuzz.sh), with --windows those that cross-build for Windows and
# run the result under Wine (scripts/build-windows.sh, scripts/run-windows-tests.sh).
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config ccache
  juce-modules-source libasound2-dev libcurl4-gnutls-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils x11-xserver-utils matchbox-window-manager openbox i3-wm wmctrl imagemagick xdotool fonts-dejavu-core
  fonts-liberation
  openssl python3 patch
)
for option in "$@"; do
  case "$option" in
    --package) packages+=(dpkg-dev fakeroot file lintian desktop-file-utils appstream debootstrap) ;;
    # clang's libFuzzer with its sanitizers, for scripts/fuzz.sh only: the builds above use g++.
    --fuzz) packages+=(clang libclang-rt-14-dev) ;;
    # MinGW with posix threads, its zlib, GoogleTest's sources, dpkg-source for libpng and libjpeg's
    # Debian sources, Wine's 64-bit loader and makensis for the installer.
    --windows) packages+=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest dpkg-dev wine64 nsis) ;;
    *) echo "install-deps: unknown option $option" >&2; exit 2 ;;
  esac
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
