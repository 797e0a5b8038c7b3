#!/usr/bin/env bash
# Builds the headless tests and korvel-cli in Debug with AddressSanitizer and UBSan, and runs them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KORVEL_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
export CCACHE_SLOPPINESS=time_macros
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVEL_SANITIZE=address,undefined >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target korvel_tests korvel-cli
cd "$build"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest -L core --output-on-failure --timeout 900 -j2
