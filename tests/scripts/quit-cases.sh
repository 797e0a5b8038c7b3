#!/usr/bin/env bash
# Started with --simulated, the editor says so in its title. A quit is never held up by what is open in
# front, and never silent about settings it could not write: the close button with the DAW list open; settings on a full disk, quit by the close button
# (one message box, then the quit) and by SIGTERM (the reason on stderr).
# How long a quit takes is measured by bench/window-idle.sh; here a quit only has to happen (10 s).
# Usage: quit-cases.sh KORVEL   (run it through scripts/with-display.sh, with KORVEL_WM=openbox)
set -uo pipefail
korvel="$1"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../../bench/scripts/editor-in-display.sh"
work="$(mktemp -d)"
# (kill 0 would be the whole process group: only a pid that was set)
trap 'kill -KILL ${app_pid:+"$app_pid"} 2>/dev/null; rm -rf "$work"' EXIT

fail() { echo "quit-cases: $*" >&2; exit 1; }
# Skipped where the machine lacks something; under CI (CI=true) nothing may be skipped.
skip() {
  [ "${CI:-}" = true ] && fail "$* (under CI nothing may be skipped)"
  echo "quit-cases: $*: skipped" >&2
  exit 77
}
[ "$(id -u)" = 0 ] && unshare -m true 2>/dev/null || skip "needs root and mount namespaces"
for tool in wmctrl xdotool xwininfo; do
  command -v "$tool" >/dev/null || skip "$tool missing (scripts/install-deps.sh installs it)"
done

# Starts the editor with its settings on a tmpfs of SIZE (a full disk when small).
start_on_disk() {
  local dir="$1" size="$2"
  mkdir -p "$dir"
  KORVEL_SETTINGS_DIR="$dir" unshare -m sh -c 'mount -t tmpfs tmpfs /var/tmp && mount -t tmpfs -o size="$1" tmpfs "$2" && exec "$3"' \
    _ "$size" "$dir" "$korvel" >"$dir.log" 2>"$dir.err" &
  app_pid=$!
}

# The id of the editor's window once it shows (JUCE makes a window anew while it builds it: the one
# that is viewable is the one to use), polled for 30 s.
shown_window() {
  local id
  for _ in $(seq 1 600); do
    id=$(xdotool search --onlyvisible --pid "$app_pid" --name "^Dorna Korvel" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.05
  done
  fail "$1: no window: $(cat "$2")"
}

# 0. Started with --simulated: the simulated Dorna runs from the start, and the title says so.
start_app "$korvel" "$work/simulated" "$work/simulated.log" --simulated
shown_window simulated "$work/simulated.log" >/dev/null
found=
for _ in $(seq 1 200); do
  xwininfo -root -tree | grep -q '"Dorna Korvel .*(simulated)' && { found=1; break; }
  sleep 0.1
done
[ -n "$found" ] || fail "--simulated: no \"(simulated)\" in the title: $(xwininfo -root -tree | grep 'Dorna Korvel')"
kill -TERM "$app_pid"; ms_until_gone "$app_pid" 10000 >/dev/null; wait "$app_pid"
echo "--simulated: the title says (simulated)"

# 1. The DAW list of the FUNCTION page open: the close button still quits within a second.
start_app "$korvel" "$work/popup" "$work/popup.log"
win=$(shown_window popup "$work/popup.log")
xdotool mousemove --window "$win" 726 126 click 1
opened=
for _ in $(seq 1 200); do
  xdotool search --onlyvisible --pid "$app_pid" --name "^menu$" >/dev/null 2>&1 && { opened=1; break; }
  sleep 0.05
done
[ -n "$opened" ] || fail "popup: the DAW list did not open"
wmctrl -i -c "$win"
ms=$(ms_until_gone "$app_pid" 10000)
[ "$ms" -ge 0 ] || fail "popup: the close button did not quit"
wait "$app_pid"; status=$?
[ "$status" = 0 ] || fail "popup: exit status $status"
[ "$(head -c 4 "$work/popup/shared/Dorna.conf" 2>/dev/null)" = CPRP ] || fail "popup: no settings written"
echo "close with the DAW list open: quit in $ms ms, settings written"

# 2. A full disk, the close button: one message with the file and the reason, then the quit.
start_on_disk "$work/full-close" 8k
win=$(shown_window full-close "$work/full-close.err")
wmctrl -i -c "$win"
box=
for _ in $(seq 1 50); do
  box=$(xdotool search --name "^Settings not saved$" 2>/dev/null | head -n 1)
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || fail "full disk, close: no message"
kill -0 "$app_pid" 2>/dev/null || fail "full disk, close: quit without waiting for the message"
xdotool windowactivate --sync "$box" key Return 2>/dev/null || xdotool key Return
ms=$(ms_until_gone "$app_pid" 10000)
[ "$ms" -ge 0 ] || fail "full disk, close: no quit after the message"
echo "close on a full disk: the message, then the quit"

# 3. A full disk, SIGTERM: the reason on stderr, and the quit within a second.
start_on_disk "$work/full-term" 8k
shown_window full-term "$work/full-term.err" >/dev/null
kill -TERM "$app_pid"
ms=$(ms_until_gone "$app_pid" 10000)
[ "$ms" -ge 0 ] || fail "full disk, SIGTERM: no quit"
grep -q "korvel: The settings could not be saved to .*$work/full-term" "$work/full-term.err" \
  || fail "full disk, SIGTERM: no reason on stderr: $(cat "$work/full-term.err")"
echo "SIGTERM on a full disk: $(grep 'korvel: ' "$work/full-term.err" | head -c 160)"
