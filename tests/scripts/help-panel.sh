#!/usr/bin/env bash
# The Help panel opens at its size (520 x 400), centred on the editor, on every one of several fresh
# starts under a window manager that keeps the sizes asked for (openbox): it opened as a 128 x 128
# box in the screen's corner in two starts out of three. A message box opens centred on the editor
# too, never in the screen's corner, and so does the one that says a stored mapping was refused.
# Usage: help-panel.sh KORVEL [STARTS]   (run it through scripts/with-display.sh, with KORVEL_WM=openbox)
set -uo pipefail
korvel="$1"
starts="${2:-5}"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../../bench/scripts/editor-in-display.sh"
. "$here/window-checks.sh"
work="$(mktemp -d)"
trap 'kill -KILL "${app_pid:-0}" 2>/dev/null; rm -rf "$work"' EXIT
need_tools help-panel xdotool xprop xwininfo

# centred_on WINDOW EDITOR WHAT: the window's centre is the editor's, give or take the frame the
# window manager adds above and around it.
centred_on() {
  local x y w h ex ey ew eh dx dy
  read -r x y w h <<<"$(client_area "$1")"
  read -r ex ey ew eh <<<"$(client_area "$2")"
  dx=$(( (x + w / 2) - (ex + ew / 2) )); dy=$(( (y + h / 2) - (ey + eh / 2) ))
  [ "${dx#-}" -le 30 ] && [ "${dy#-}" -le 30 ] \
    || fail "$3 at $x,$y ${w}x$h is not centred on the editor at $ex,$ey ${ew}x$eh (off by $dx,$dy)"
}

for start in $(seq 1 "$starts"); do
  rm -rf "$work/settings"
  start_app "$korvel" "$work/settings" "$work/korvel.log"
  editor=$(wait_window "Dorna Korvel") || fail "start $start: no window: $(cat "$work/korvel.log")"
  wait_settled "$editor"
  eval "$(xdotool getwindowgeometry --shell "$editor")"
  xdotool mousemove --window "$editor" $(( (WIDTH - 850) / 2 + 485 )) $(( (HEIGHT - 720) / 2 + 696 )) click 1
  help=$(wait_shown "^No Dorna connected$") || fail "start $start: Help did not open"
  wait_settled "$help"
  size=$(client_size "$help")
  [ "$size" = "520x400" ] || fail "start $start: Help opened at $size, not 520x400"
  centred_on "$help" "$editor" "start $start: Help"
  is_dialog_of "$help" "$editor" "start $start: Help"
  echo "start $start: Help at $(client_area "$help"), the editor at $(client_area "$editor")"

  # A message box (the processor's name), over the editor's page and centred on it.
  before=$(own_windows)
  xdotool mousemove --window "$editor" $(( (WIDTH - 850) / 2 + 420 )) $(( (HEIGHT - 720) / 2 + 30 )) click 1 key i
  box=$(wait_new_window "$before" 10) || fail "start $start: no message box"
  wait_settled "$box"
  centred_on "$box" "$editor" "start $start: the message box"
  kill -KILL "$app_pid" 2>/dev/null
  wait "$app_pid" 2>/dev/null
done
echo "help panel: at its size and centred on the editor in $starts fresh starts of $starts"

# Settings whose stored mapping is refused (a 27-byte binary attribute that once aborted every start):
# the editor starts with the factory mapping, says so at once in a box over its window, and keeps the
# refused file beside as .bak.
rm -rf "$work/settings"
mkdir -p "$work/settings/shared"
cat >"$work/settings/shared/Dorna.conf" <<'CONF'
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES><VALUE name="state" val="&lt;slots base64:x=&quot;-1.AAAA&quot;/&gt;"/></PROPERTIES>
CONF
start_app "$korvel" "$work/settings" "$work/korvel.log"
editor=$(wait_window "Dorna Korvel") || fail "refused settings: no window: $(cat "$work/korvel.log")"
box=$(wait_shown "^Stored mapping not used$" 20) || fail "refused settings: nothing said: $(cat "$work/korvel.log")"
wait_settled "$box"
centred_on "$box" "$editor" "refused settings: the message box"
is_dialog_of "$box" "$editor" "refused settings: the message box"
grep -q 'base64:x' "$work/settings/shared/Dorna.conf.bak" 2>/dev/null || fail "refused settings: no .bak kept"
kill -KILL "$app_pid" 2>/dev/null
wait "$app_pid" 2>/dev/null
echo "refused settings: said over the editor, the file kept as .bak"
