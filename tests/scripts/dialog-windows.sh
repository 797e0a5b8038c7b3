#!/usr/bin/env bash
# Every dialog and panel of the editor, opened with real input under a window manager that tiles (i3)
# or maximises (matchbox): each is a dialog window (_NET_WM_WINDOW_TYPE_DIALOG) transient for the
# editor's window (the firmware wizard's questions: for the wizard's), so the window manager floats
# it, and the editor keeps its whole 850 x 720 page while it is open. Under matchbox the Help panel's
# first click on its close button closes it. Message boxes fit over the editor.
# Usage: dialog-windows.sh KORVEL   (run it through scripts/with-display.sh, with KORVEL_WM=i3 or matchbox)
set -uo pipefail
korvel="$1"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../../bench/scripts/editor-in-display.sh"
. "$here/window-checks.sh"
wm="${KORVEL_WM:?KORVEL_WM names the window manager}"
work="$(mktemp -d)"
trap 'kill -KILL "${app_pid:-0}" 2>/dev/null; rm -rf "$work"' EXIT
need_tools dialog-windows xdotool xprop xwininfo wmctrl
# The stand-in tool would be found on PATH by the wizard: this run has none.
unset KORVEL_BLHOST

start_app "$korvel" "$work/settings" "$work/korvel.log"
editor=$(wait_window "Dorna Korvel") || fail "no window: $(cat "$work/korvel.log")"
wait_settled "$editor"
# i3 tiles the tray icon's window beside the editor for a moment at the start, until its bar takes the
# icon in: the editor then has the screen's whole width (less i3's border) to itself.
if [ "$wm" = i3 ]; then
  screen_width=$(xwininfo -root | awk '/^ *Width:/ { print $2 }')
  has_whole_width() { local size; size=$(client_size "$editor"); [ "${size%x*}" -ge $(( screen_width - 8 )) ]; }
  poll_until 10 has_whole_width || fail "the editor never had the screen's width: $(client_size "$editor")"
  wait_settled "$editor"
fi
page_fits() { editor_keeps_page "$editor" "$1"; }
page_fits "at the start"
editor_size=$(client_size "$editor")

# A click at a point of the editor's page, which the window centres.
page_click() {
  eval "$(xdotool getwindowgeometry --shell "$editor")"
  xdotool mousemove --window "$editor" $(( (WIDTH - 850) / 2 + $1 )) $(( (HEIGHT - 720) / 2 + $2 )) click 1
}
# A key for the editor's commands, with the editor's page in front and focused.
editor_key() {
  xdotool windowactivate --sync "$editor" 2>/dev/null || true
  page_click 420 30
  xdotool key "$1"
}
# Checks a dialog opened by the editor: its kind, its owner, and the editor's page beside it.
opened() {
  local what="$1" window="$2" owner="${3:-$editor}"
  [ -n "$window" ] || fail "$what did not open"
  wait_settled "$window"
  is_dialog_of "$window" "$owner" "$what"
  page_fits "while $what is open"
  local now
  now="$(client_size "$editor")"
  [ "$now" = "$editor_size" ] || fail "$what: the editor went from $editor_size to $now"
  echo "$what: a dialog of $owner, $(client_size "$window"); the editor keeps $now"
}

# Help, from the status line's link; the close button of its frame closes it at the first click.
page_click 485 696
help=$(wait_shown "^No Dorna connected$")
opened "Help" "$help"
if [ "$wm" = matchbox ]; then
  click_close_button "$help"
else
  wmctrl -i -c "$help"
fi
wait_unmapped "$help" || fail "Help stayed open after its close button's first click"

editor_key n
monitor=$(wait_shown "^MIDI Monitor$")
opened "the MIDI monitor" "$monitor"
close_window "$monitor" || fail "the MIDI monitor did not close"

# A message box (the processor's name): it has no title to find it by.
before=$(own_windows)
editor_key i
box=$(wait_new_window "$before")
opened "a message box" "$box"
fits_over_editor "$box" "a message box"
key_to "$box" Return
wait_unmapped "$box" || fail "the message box did not close"

page_click 58 22
about=$(wait_shown "^Dorna Korvel V[0-9.]+$")
opened "the About box" "$about"
key_to "$about" Return
wait_unmapped "$about" || fail "the About box did not close"

editor_key l
chooser=$(wait_shown "^Load Mapping$")
opened "the file chooser" "$chooser"
close_window "$chooser" || fail "the file chooser did not close"

# The firmware wizard: the hub warning first, then the wizard and its own questions.
editor_key f
warning=$(wait_shown "^Firmware Upgrader about to start$")
opened "the hub warning" "$warning"
key_to "$warning" Return
wait_unmapped "$warning" || fail "the hub warning did not close"
wizard=$(wait_shown "^Firmware Upgrade$")
opened "the firmware wizard" "$wizard"
# Step 1 without a bootloader tool: the box says where it looked, PATH and all, within the editor.
# (Once the wizard has the input focus it shows with: a click sooner can be lost under load.)
wizard_click() {
  poll_until 10 has_focus "$wizard" || fail "the wizard did not take the keyboard focus"
  xdotool mousemove --window "$wizard" "$1" "$2" click 1
}
before=$(own_windows)
wizard_click 62 102
notool=$(wait_new_window "$before")
opened "the no-tool box" "$notool" "$wizard"
fits_over_editor "$notool" "the no-tool box"
key_to "$notool" Return
wait_unmapped "$notool" || fail "the no-tool box did not close"
wizard_click 449 420
locate=$(wait_shown "^Locate the bootloader tool")
opened "Locate..." "$locate" "$wizard"
close_window "$locate" || fail "the chooser of Locate... did not close"
close_window "$wizard" || fail "the wizard did not close"

# "New hotkey": a DAW for the slot (the DAW list's second entry), an LCD button, its HOTKEY page.
page_click 726 126
menu=$(wait_menu) || fail "the DAW list did not open"
choose_in_menu "$menu" 30 || fail "the DAW list took no choice"
editor_key ctrl+2
page_click 64 171
page_click 712 66
page_click 726 357
keys=$(wait_shown "^New hotkey$")
opened "New hotkey" "$keys"
close_window "$keys" || fail "New hotkey did not close"

# A simulated Dorna from the Help panel, for the MIDI entry dialog, which needs the device's port.
# A click that comes while the box before is still going away may be lost: clicked again until it opens.
help=""
for attempt in 1 2 3; do
  page_click 485 696
  help=$(wait_shown "^No Dorna connected$" 7) && break
done
[ -n "$help" ] || fail "Help did not open again"
wait_settled "$help"
xdotool mousemove --window "$help" 260 369 click 1
close_window "$help" || fail "Help did not close"
wait_title "$editor" "(simulated)" || fail "the simulated Dorna did not start"
editor_key m
entry=$(wait_shown "^Input MIDI/SYSEX$")
opened "the MIDI entry dialog" "$entry"
key_to "$entry" Escape
wait_unmapped "$entry" || fail "the MIDI entry dialog did not close"

page_fits "after every dialog closed"
echo "dialog windows under $wm: every one a dialog of its owner; the editor kept $editor_size"
