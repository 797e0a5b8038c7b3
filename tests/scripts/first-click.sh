#!/usr/bin/env bash
# The first click into the editor, coming from another program's window after the editor has been at
# rest: the DAW list opens, stays open and is painted, and choosing a DAW shows on the page. At rest the
# window paints nothing and its vblank timer sleeps; a window manager that tiles (i3) reconfigures the
# window as the click gives it the focus, which must not close the list the click opened.
# Usage: first-click.sh KORVEL   (run it through scripts/with-display.sh, with KORVEL_WM=i3)
set -uo pipefail
korvel="$1"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../../bench/scripts/editor-in-display.sh"
work="$(mktemp -d)"
other_pid=
# (kill 0 would be the whole process group: only pids that were set)
trap 'kill -KILL ${app_pid:+"$app_pid"} ${other_pid:+"$other_pid"} 2>/dev/null; rm -rf "$work"' EXIT

fail() { echo "first-click: $*" >&2; exit 1; }
# Skipped where the machine lacks something; under CI (CI=true) nothing may be skipped.
skip() {
  [ "${CI:-}" = true ] && fail "$* (under CI nothing may be skipped)"
  echo "first-click: $*: skipped" >&2
  exit 77
}
for tool in xdotool xmessage xwininfo import convert compare; do
  command -v "$tool" >/dev/null || skip "$tool missing (scripts/install-deps.sh installs it)"
done
# Polls a command every 0.05 s until it succeeds, for at most SECONDS; false if it never did.
wait_for() {
  local seconds="$1"
  shift
  for _ in $(seq 1 $(( seconds * 20 ))); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}

start_app "$korvel" "$work/settings" "$work/korvel.log"
wait_window "Dorna Korvel" >/dev/null || fail "no window: $(cat "$work/korvel.log")"
xmessage -name other "another program" 2>/dev/null &
other_pid=$!
other=
for _ in $(seq 1 100); do
  other=$(xdotool search --onlyvisible --classname "^other$" 2>/dev/null | head -1)
  [ -n "$other" ] && break
  sleep 0.1
done
[ -n "$other" ] || fail "the other program shows no window"
own_window() { own=$(xdotool search --onlyvisible --pid "$app_pid" --name "^Dorna Korvel" 2>/dev/null | head -1); [ -n "$own" ]; }
wait_for 30 own_window || fail "no window of the editor's own"
active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

# The other program has the focus; the editor rests long enough for its window to go quiet (the time
# at rest is what this test is about: the window's vblank timer sleeps after 3 s without a paint).
xdotool mousemove --window "$other" 20 20 click 1
wait_for 10 active_is "$other" || fail "the other program did not take the focus"
sleep 5
eval "$(xdotool getwindowgeometry --shell "$own")"
page_x=$(( (WIDTH - 850) / 2 )); page_y=$(( (HEIGHT - 720) / 2 ))
import -window "$own" "$work/before.png"

menus() { xwininfo -root -tree | grep -c '"menu"'; }
menu_open() { [ "$(menus)" -gt 0 ]; }
xdotool mousemove --sync --window "$own" $(( page_x + 726 )) $(( page_y + 126 ))
xdotool click 1
wait_for 3 menu_open || fail "the first click did not open the DAW list"
menu=$(xwininfo -root -tree | awk '/"menu"/ { print $1; exit }')
painted() {
  import -window "$menu" "$work/menu.png" 2>/dev/null || return 1
  colours=$(convert "$work/menu.png" -format %k info:)
  [ "$colours" -gt 4 ]
}
wait_for 5 painted || fail "the DAW list is not painted (${colours:-no} colours)"

# The click gave the editor the focus, and i3 reconfigured its window as it did: once the editor has
# the focus, the list is made to follow the pointer onto its second entry. The list painting that
# entry shows that the editor has handled what came before it, i3's reconfiguring included.
wait_for 10 active_is "$own" || fail "the click did not give the editor the focus"
menu_open || fail "the DAW list closed by itself"
eval "$(xdotool getwindowgeometry --shell "$menu")"
cp "$work/menu.png" "$work/menu-before.png"
xdotool mousemove --sync $(( X + WIDTH / 2 )) $(( Y + 30 ))
followed() {
  import -window "$menu" "$work/menu-now.png" 2>/dev/null || return 1
  [ "$(compare -metric AE "$work/menu-before.png" "$work/menu-now.png" null: 2>&1 | cut -d' ' -f1)" != 0 ]
}
wait_for 5 followed || { menu_open || fail "the DAW list closed by itself"; fail "the DAW list did not follow the pointer"; }
menu_open || fail "the DAW list closed by itself"

# The second entry, Cubase: the list closes and the page shows the DAW's functions.
xdotool click 1
menu_closed() { [ "$(menus)" -eq 0 ]; }
wait_for 5 menu_closed || fail "the DAW list stayed open after a choice"
shows_choice() {
  import -window "$own" "$work/after.png" 2>/dev/null || return 1
  changed=$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1 | cut -d' ' -f1)
  [ "${changed%.*}" -gt 2000 ]
}
wait_for 5 shows_choice || fail "choosing a DAW changed ${changed:-no} pixels of the window"
echo "first click: the DAW list opened, stayed, was painted ($colours colours); the choice changed $changed pixels"
