#!/usr/bin/env bash
# Start-to-window of the editor against a bare JUCE window from the same JUCE build, started in turn
# in one display (openbox), median of 9 each; with fresh settings, with a stored mapping, and with a
# stored mapping whose three slots have DAWs while no Dorna is there (the slots wait for it).
# Usage: bench/start-time.sh [BUILD_DIR]
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
runs="${KORVEL_START_RUNS:-9}"

KORVEL_WM=openbox "$root/scripts/with-display.sh" bash -c '
  . "$1/bench/scripts/editor-in-display.sh"
  build="$2"; runs="$3"
  work="$(mktemp -d)"
  trap "rm -rf \"$work\"" EXIT

  # Milliseconds from launch to the mapped window; the program is ended afterwards.
  time_start() {
    local program="$1" name="$2" settings="$3" t0 t1
    t0=$(date +%s%N)
    start_app "$program" "$settings" "$work/log"
    wait_window "$name" >/dev/null || { echo -1; return; }
    t1=$(date +%s%N)
    kill -TERM "$app_pid"; wait "$app_pid" 2>/dev/null
    echo $(( (t1 - t0) / 1000000 ))
  }
  median() { sort -n | awk "{ v[NR] = \$1 } END { print v[int((NR + 1) / 2)] }"; }

  # A stored mapping: one run of the editor leaves its settings behind.
  time_start "$build/bin/korvel" "Dorna Korvel" "$work/stored" >/dev/null
  # Slots waiting: the usual state, DAWs chosen and the Dorna unplugged.
  "$build/bin/korvel_waiting_settings" "$work/waiting" 3 || { echo "no waiting settings"; exit 1; }
  for case in fresh stored waiting; do
    : >"$work/bare"; : >"$work/korvel"
    for i in $(seq 1 "$runs"); do
      time_start "$build/bin/korvel_bare_window" "Bare JUCE window" "$work/bare-settings" >>"$work/bare"
      if [ "$case" = fresh ]; then rm -rf "$work/fresh"; fi
      time_start "$build/bin/korvel" "Dorna Korvel" "$work/$case" >>"$work/korvel"
    done
    b=$(median <"$work/bare"); k=$(median <"$work/korvel")
    printf "%-7s settings: bare JUCE window %4s ms, Korvel %4s ms, ratio %s\n" "$case" "$b" "$k" \
      "$(awk -v b="$b" -v k="$k" "BEGIN { printf \"%.2f\", k / b }")"
  done
' _ "$root" "$build" "$runs"
