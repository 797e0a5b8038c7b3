#!/usr/bin/env bash
# The editor at rest under each window manager: CPU time per second over 10 s of idling (from
# /proc/PID/stat), with the pointer elsewhere (the musician is in the DAW) and with it resting on the
# window, beside a bare JUCE window from the same JUCE for reference; then how long a quit takes by
# SIGTERM and by the window's close button, and whether the settings were written. Prints one line per
# window manager. The idle figures are taken twice: with fresh settings (nothing to send) and with a
# stored mapping whose three slots have DAWs while no Dorna is there, so that they wait for it (the
# usual state), with the threads that spent the most of the latter.
# Usage: bench/window-idle.sh [KORVEL] [WM ...]   (WM: none openbox matchbox i3; default: all four)
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
korvel="${1:-$root/build/bin/korvel}"
shift || true
wms=("$@")
[ ${#wms[@]} -gt 0 ] || wms=(none openbox matchbox i3)
idle_s="${KORVEL_IDLE_SECONDS:-10}"

for wm in "${wms[@]}"; do
  KORVEL_WM="$wm" "$root/scripts/with-display.sh" bash -c '
    . "$1/bench/scripts/editor-in-display.sh"
    korvel="$2"; wm="$3"; idle_s="$4"
    work="$(mktemp -d)"
    trap "rm -rf \"$work\"" EXIT

    # Idle CPU of the editor with slots waiting for a Dorna, pointer elsewhere.
    waiting_idle=n/a; waiting_threads=""
    if "$(dirname "$korvel")/korvel_waiting_settings" "$work/waiting" 3; then
      start_app "$korvel" "$work/waiting" "$work/waiting.log"
      if wait_window "Dorna Korvel" >/dev/null; then
        sleep 2; xdotool mousemove 0 0; sleep 4
        t0=$(thread_ms "$app_pid"); before=$(cpu_ms "$app_pid"); sleep "$idle_s"
        after=$(cpu_ms "$app_pid"); t1=$(thread_ms "$app_pid")
        waiting_idle=$(awk -v a="$before" -v b="$after" -v s="$idle_s" "BEGIN { printf \"%.1f\", (b - a) / s }")
        waiting_threads=$(thread_rates "$t0" "$t1" "$idle_s")
      fi
      kill -TERM "$app_pid"; wait "$app_pid" 2>/dev/null
    fi

    # The bare window: what JUCE itself costs at rest here.
    bare="$(dirname "$korvel")/korvel_bare_window"
    bare_idle=n/a
    if [ -x "$bare" ]; then
      start_app "$bare" "$work/bare" "$work/bare.log"
      wait_window "Bare JUCE window" >/dev/null && xdotool mousemove 0 0 && sleep 4
      b0=$(cpu_ms "$app_pid"); sleep "$idle_s"; b1=$(cpu_ms "$app_pid")
      bare_idle=$(awk -v a="$b0" -v b="$b1" -v s="$idle_s" "BEGIN { printf \"%.1f\", (b - a) / s }")
      kill -TERM "$app_pid"; wait "$app_pid" 2>/dev/null
    fi

    # Idle CPU, then a quit by signal.
    start_app "$korvel" "$work/term" "$work/term.log"
    wait_window "Dorna Korvel" >/dev/null || { echo "$wm: no window"; exit 1; }
    sleep 2
    # JUCE may make the window anew while it starts; the one shown now is the one measured.
    win=$(wait_window "Dorna Korvel")
    # The top left corner is outside the client area under every window manager here. A painted
    # window goes quiet a few seconds after its last repaint.
    xdotool mousemove 0 0; sleep 4
    before=$(cpu_ms "$app_pid"); sleep "$idle_s"; after=$(cpu_ms "$app_pid")
    idle=$(awk -v a="$before" -v b="$after" -v s="$idle_s" "BEGIN { printf \"%.1f\", (b - a) / s }")
    # Resting on the background beside the status line: tooltips watch the pointer.
    # (The window of the process itself: the frame of a window manager may carry the same name.)
    own=$(xdotool search --onlyvisible --pid "$app_pid" --name "^Dorna Korvel" | head -1)
    eval "$(xdotool getwindowgeometry --shell "$own")"
    xdotool mousemove --window "$own" $(( WIDTH / 2 )) $(( HEIGHT / 2 + 355 )); sleep 4
    before=$(cpu_ms "$app_pid"); sleep "$idle_s"; after=$(cpu_ms "$app_pid")
    idle_over=$(awk -v a="$before" -v b="$after" -v s="$idle_s" "BEGIN { printf \"%.1f\", (b - a) / s }")
    size=$(xwininfo -id "$win" | awk "/Width:/ { w = \$2 } /Height:/ { h = \$2 } END { print w \"x\" h }")
    kill -TERM "$app_pid"
    term_ms=$(ms_until_gone "$app_pid")
    [ "$term_ms" = -1 ] && kill -KILL "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null; term_status=$?
    [ -s "$work/term/shared/Dorna.conf" ] && term_saved=yes || term_saved=no

    # A quit by the close button (the window manager asks the window to close).
    start_app "$korvel" "$work/close" "$work/close.log"
    wait_window "Dorna Korvel" >/dev/null || { echo "$wm: no window"; exit 1; }
    sleep 1
    win=$(wait_window "Dorna Korvel")
    if [ "$wm" = none ]; then
      close_ms="n/a"; kill -TERM "$app_pid"; wait "$app_pid" 2>/dev/null; close_saved=n/a
    else
      # As the window manager closes a window: i3 by its kill command, the others by EWMH.
      if [ "$wm" = i3 ]; then i3-msg "[id=$win] kill" >/dev/null; else wmctrl -i -c "$win"; fi
      close_ms=$(ms_until_gone "$app_pid")
      [ "$close_ms" = -1 ] && kill -KILL "$app_pid" 2>/dev/null
      wait "$app_pid" 2>/dev/null
      [ -s "$work/close/shared/Dorna.conf" ] && close_saved=yes || close_saved=no
    fi
    printf "%-9s window %-9s idle %5s ms CPU/s, slots waiting %5s (%s), pointer on it %5s (bare JUCE window %5s)   SIGTERM quit %5s ms (status %s, settings %s)   close quit %5s ms (settings %s)\n" \
      "$wm" "$size" "$idle" "$waiting_idle" "$waiting_threads" "$idle_over" "$bare_idle" "$term_ms" "$term_status" "$term_saved" "$close_ms" "$close_saved"
  ' _ "$root" "$korvel" "$wm" "$idle_s"
done
