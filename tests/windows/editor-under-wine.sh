#!/usr/bin/env bash
# korvel.exe under Wine on a virtual display (run through scripts/with-display.sh): its window opens
# with its normal title and is saved as a screenshot; and it quits as its close button does, settings
# saved in C:\ProgramData\Arvix\Dorna\Dorna.conf, on a close, a console Ctrl+C and a Windows log-off.
# Usage: editor-under-wine.sh KORVEL_EXE SCREENSHOT_PNG   (WINEPREFIX set)
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../scripts/settled-picture.sh"
wine="$here/../../scripts/windows/wine.sh"
korvel=$(realpath "$1")
screenshot=$2
settings="$WINEPREFIX/drive_c/ProgramData/Arvix/Dorna/Dorna.conf"
title="Dorna Korvel V"
fail() { echo "editor-under-wine: $*" >&2; exit 1; }
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# The editor, started by itself or (in_console) from cmd.exe's console, in a process group of its own.
start_editor() {
  rm -f "$settings"
  if [ "${1:-}" = in_console ]; then
    setsid "$wine" cmd /c "Z:${korvel//\//\\}" >"$log" 2>&1 &
  else
    setsid "$wine" "$korvel" >"$log" 2>&1 &
  fi
  pid=$!
  window=
  for _ in $(seq 1 600); do
    window=$(xdotool search --onlyvisible --name "^$title" 2>/dev/null | head -n 1)
    [ -n "$window" ] && return 0
    kill -0 "$pid" 2>/dev/null || fail "the editor ended before showing its window: $(cat "$log")"
    sleep 0.1
  done
  fail "no window titled \"$title...\" within 60 s"
}

# Wine's processes of the editor ("Z:\...\korvel.exe"; not this script, which names it otherwise).
editor_processes() { pgrep -f '^[A-Za-z]:.*korvel[.]exe' ; }

# Waits for the editor to end by itself (and cmd.exe that started it: that one may end first, at the
# Ctrl+C); the exit status of what was started, or a failure after 60 s.
wait_for_end() {
  local status=
  for _ in $(seq 1 600); do
    if [ -z "$status" ] && ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      status=$?
    fi
    if [ -n "$status" ] && [ -z "$(editor_processes)" ]; then
      return "$status"
    fi
    sleep 0.1
  done
  kill -9 "$pid" $(editor_processes) 2>/dev/null
  fail "$1: the editor did not end within 60 s"
}

# Its window, its title and a picture of it.
start_editor
name=$(xdotool getwindowname "$window")
[[ "$name" == "${title}"[0-9]* ]] || fail "the window is titled \"$name\""
settled_picture "$window" "$screenshot.ppm" || fail "the window's picture did not settle"
convert "$screenshot.ppm" "$screenshot" && rm -f "$screenshot.ppm"
geometry=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
echo "editor-under-wine: \"$name\", $geometry, saved as $screenshot"

for how in close ctrl-c log-off; do
  case "$how" in
    close) ;;
    ctrl-c) start_editor in_console ;;
    *) start_editor ;;
  esac
  case "$how" in
    close) wmctrl -i -c "$window" ;;
    # A terminal's Ctrl+C: SIGINT to the process group, which Wine hands to the programs of the
    # console as its Ctrl+C event (the editor joined cmd.exe's console).
    ctrl-c) kill -INT -- "-$pid" ;;
    # Every top-level window is asked and told that the session ends.
    log-off) "$wine" wineboot --end-session >/dev/null 2>&1 ;;
  esac
  wait_for_end "$how"
  status=$?
  [ -s "$settings" ] || fail "$how: no settings were written to $settings (exit status $status): $(cat "$log")"
  echo "editor-under-wine: $how: settings saved ($(stat -c %s "$settings") bytes), exit status $status"
done
