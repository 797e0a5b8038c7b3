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
trap 'kill -KILL "${app_pid:-0}" ${other_pid:+"$other_pid"} 2>/dev/null; rm -rf "$work"' EXIT

fail() { echo "first-click: $*" >&2; exit 1; }
for tool in xdotool xmessage import convert; do
  command -v "$tool" >/dev/null || { echo "first-click: $tool missing: skipped" >&2; exit 77; }
done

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
sleep 1
own=$(xdotool search --onlyvisible --pid "$app_pid" --name "^Dorna Korvel" | head -1)
[ -n "$own" ] || fail "no window of the editor's own"

# The other program has the focus; the editor rests long enough for its window to go quiet.
xdotool mousemove --window "$other" 20 20 click 1
sleep 5
eval "$(xdotool getwindowgeometry --shell "$own")"
page_x=$(( (WIDTH - 850) / 2 )); page_y=$(( (HEIGHT - 720) / 2 ))
import -window "$own" "$work/before.png"

menus() { xwininfo -root -tree | grep -c '"menu"'; }
xdotool mousemove --window "$own" $(( page_x + 726 )) $(( page_y + 126 ))
sleep 0.3
xdotool click 1
opened=
for _ in $(seq 1 30); do
  [ "$(menus)" -gt 0 ] && { opened=1; break; }
  sleep 0.1
done
[ -n "$opened" ] || fail "the first click did not open the DAW list"
sleep 1
[ "$(menus)" -gt 0 ] || fail "the DAW list closed by itself"
menu=$(xwininfo -root -tree | awk '/"menu"/ { print $1; exit }')
import -window "$menu" "$work/menu.png"
colours=$(convert "$work/menu.png" -format %k info:)
[ "$colours" -gt 4 ] || fail "the DAW list is not painted ($colours colours)"

# The second entry, Cubase: the list closes and the page shows the DAW's functions.
eval "$(xdotool getwindowgeometry --shell "$menu")"
xdotool mousemove $(( X + WIDTH / 2 )) $(( Y + 30 ))
sleep 0.3
xdotool click 1
sleep 1
[ "$(menus)" -eq 0 ] || fail "the DAW list stayed open after a choice"
import -window "$own" "$work/after.png"
changed=$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1 | cut -d' ' -f1)
[ "${changed%.*}" -gt 2000 ] || fail "choosing a DAW changed $changed pixels of the window"
echo "first click: the DAW list opened, stayed, was painted ($colours colours); the choice changed $changed pixels"
