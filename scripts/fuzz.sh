#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ (clang, AddressSanitizer and UBSan, in build-fuzz/) and runs
# each for SECONDS (60 by default), one after the other, on a working copy of its corpus outside the
# repository (kept between runs, so what one run found seeds the next). Fails when a harness finds a
# crash, a leak, an assertion, a broken check or an input that takes too long, and says where that
# input is and how to run it again.
#
#   bash scripts/fuzz.sh [SECONDS] [HARNESS...]
#
# HARNESS: sysex-decoder xml-reader mapping-reader mapping-round-trip settings firmware-catalogue
# (all by default). KORVEL_FUZZ_BUILD_DIR and KORVEL_FUZZ_WORK_DIR (default /tmp/korvel-fuzz) move
# the build and the working folders.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KORVEL_FUZZ_BUILD_DIR:-$root/build-fuzz}"
work="${KORVEL_FUZZ_WORK_DIR:-${TMPDIR:-/tmp}/korvel-fuzz}"

seconds=60
if [ $# -gt 0 ] && [[ "$1" =~ ^[0-9]+$ ]]; then
  seconds="$1"
  shift
fi
# The one list of harnesses is fuzz/CMakeLists.txt's.
read -r -a known < <(sed -n 's/^set(korvel_fuzz_harnesses \(.*\))$/\1/p' "$root/fuzz/CMakeLists.txt")
harnesses=("$@")
[ ${#harnesses[@]} -gt 0 ] || harnesses=("${known[@]}")
targets=()
for h in "${harnesses[@]}"; do
  if [[ " ${known[*]} " != *" $h "* ]]; then
    echo "fuzz: no harness '$h'; there are: ${known[*]}" >&2
    exit 2
  fi
  targets+=("fuzz_${h//-/_}")
done

"$root/scripts/install-deps.sh" --fuzz
export CCACHE_SLOPPINESS=time_macros
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVEL_SANITIZE=address,undefined,fuzzer-no-link -DKORVEL_FUZZ=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:handle_abort=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
failed=()
for h in "${harnesses[@]}"; do
  dir="$work/$h"
  mkdir -p "$dir/corpus" "$dir/findings" "$dir/scratch"
  # The committed seeds and every input that once failed, beside what earlier runs added.
  for seeds in "$root/fuzz/corpus/$h" "$root/tests/data/fuzz-findings/$h"; do
    [ -d "$seeds" ] && cp -n "$seeds"/* "$dir/corpus/" 2>/dev/null || true
  done
  program="$build/bin/fuzz_${h//-/_}"
  log="$dir/fuzz.log"
  echo "fuzz: $h for $seconds s (log: $log)"
  if KORVEL_FUZZ_SCRATCH="$dir/scratch" "$program" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 \
       -print_final_stats=1 -artifact_prefix="$dir/findings/" "$dir/corpus" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz: $h: ${runs:-?} inputs, nothing found; corpus $(find "$dir/corpus" -type f | wc -l) files"
  else
    tail -n 40 "$log"
    input=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)
    echo "fuzz: $h FOUND A FAULT; the input: ${input:-none written, see $log}"
    [ -z "$input" ] || echo "fuzz: run it again with: $program $input"
    failed+=("$h")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: faults found by ${failed[*]}"
  exit 1
fi
