#!/usr/bin/env bash
# Cross-builds libpng and libjpeg for 64-bit Windows from Debian's own source packages (with Debian's
# patches) into PREFIX (lib/ and include/), static only. The result is kept in a cache folder named
# after the source versions and the toolchain, so later builds (and later clones) reuse it.
# Usage: build-libraries.sh PREFIX TOOLCHAIN_FILE   (as root: apt fetches the sources)
set -euo pipefail
prefix=$1
toolchain=$(realpath "$2")
cache_root=${KORVEL_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/korvel}
work=$cache_root/windows-sources
mkdir -p "$work/lists/partial" "$work/parts"

# Debian's source index for the suites the machine installs from, without touching its own lists.
src_list=$work/parts/debian-src.sources
if [ ! -s "$src_list" ]; then
  sed -n 's/^Types: deb$/Types: deb-src/p; /^URIs:/p; /^Suites:/p; /^Components:/p; /^Signed-By:/p; /^$/p' \
    /etc/apt/sources.list.d/debian.sources > "$src_list"
  grep -q deb-src "$src_list" || { echo "build-libraries: no Debian suites found in /etc/apt/sources.list.d/debian.sources" >&2; exit 1; }
fi
apt_opts=(-o Dir::Etc::SourceParts="$work/parts" -o Dir::Etc::SourceList=/dev/null -o Dir::State::Lists="$work/lists")

# The newest version of PACKAGE whose files the mirror has (a security update can be listed before its
# files are reachable), unpacked with Debian's patches into $work/PACKAGE-VERSION; prints that folder.
fetch_source() {
  local package=$1 version dir
  if [ ! -f "$work/lists/.updated" ]; then
    apt-get "${apt_opts[@]}" update >&2
    touch "$work/lists/.updated"
  fi
  for version in $(apt-cache "${apt_opts[@]}" showsrc "$package" | sed -n 's/^Version: //p' | sort -r -V); do
    dir=$work/$package-${version//:/_}
    if [ -f "$dir/.unpacked" ]; then echo "$dir"; return 0; fi
    rm -rf "$dir.download" && mkdir -p "$dir.download"
    if (cd "$dir.download" && apt-get "${apt_opts[@]}" source --download-only "$package=$version" >/dev/null 2>&1); then
      rm -rf "$dir"
      (cd "$dir.download" && dpkg-source --no-check -x ./*.dsc "$dir" >&2)
      touch "$dir/.unpacked"
      echo "$dir"
      return 0
    fi
    echo "build-libraries: $package $version cannot be fetched; trying an older version" >&2
  done
  echo "build-libraries: no version of $package could be fetched" >&2
  return 1
}

png_src=$(fetch_source libpng1.6)
jpeg_src=$(fetch_source libjpeg-turbo)
key=$( { basename "$png_src"; basename "$jpeg_src"; sha256sum "$toolchain" "$0" | cut -d' ' -f1; } | sha256sum | cut -c1-16)
built=$cache_root/windows-libraries-$key
if [ ! -f "$built/.complete" ]; then
  rm -rf "$built" "$work/build"
  common=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$built")
  cmake -S "$png_src" -B "$work/build/png" "${common[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON \
    -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF -Dld-version-script=OFF >&2
  cmake --build "$work/build/png" --target install >&2
  # No SIMD: it would need nasm, and the editor decodes a handful of small pictures.
  cmake -S "$jpeg_src" -B "$work/build/jpeg" "${common[@]}" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
    -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF >&2
  cmake --build "$work/build/jpeg" --target install >&2
  # JUCE reads JPEG with JPEG_INTERNALS, which needs jpegint.h (Debian's libjpeg-dev installs it too).
  cp "$jpeg_src/jpegint.h" "$built/include/"
  # jconfig.h leaves `boolean` to rpcndr.h when <windows.h> came first, but JUCE includes jpeglib.h
  # inside a namespace of its own and names jpeglibNamespace::boolean: declare it there always (the
  # same type, unsigned char).
  sed -i 's|^#ifndef __RPCNDR_H__ .*|#if 1 /* always: JUCE reads the library inside a namespace */|' "$built/include/jconfig.h"
  grep -q '^#if 1 /\* always' "$built/include/jconfig.h"
  touch "$built/.complete"
fi
rm -rf "$prefix" && mkdir -p "$(dirname "$prefix")"
cp -a "$built" "$prefix"
echo "build-libraries: libpng from $(basename "$png_src"), libjpeg from $(basename "$jpeg_src") in $prefix"
