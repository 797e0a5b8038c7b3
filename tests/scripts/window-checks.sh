#!/usr/bin/env bash
# What the window-manager tests ask the X server about the editor's windows (sourced after
# bench/scripts/editor-in-display.sh, which sets app_pid). Every wait polls for its condition.

fail() {
  echo "${check_name:-window-checks}: $*" >&2
  [ -n "${KORVEL_FAIL_SHOT:-}" ] && import -window root "$KORVEL_FAIL_SHOT" 2>/dev/null
  exit 1
}

# need_tools NAME TOOL... : the test fails (it is never skipped) when a tool is missing.
need_tools() {
  check_name="$1"
  shift
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh installs it)"
  done
}

# The editor's mapped windows, one id a line (xdotool's decimal ids).
own_windows() { xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | sort -n; }

# poll_until SECONDS COMMAND...: true as soon as COMMAND succeeds (asked every 50 ms), false once
# SECONDS have passed without.
poll_until() {
  local until=$(( $(date +%s) + $1 ))
  shift
  while [ "$(date +%s)" -lt "$until" ]; do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}

shown_now() {
  local id
  id=$(xdotool search --all --onlyvisible --pid "$app_pid" --name "$1" 2>/dev/null | head -1)
  [ -n "$id" ] && printf '0x%x\n' "$id"
}
# wait_shown REGEX [TIMEOUT]: the id of a mapped window of the editor's whose name matches.
wait_shown() { poll_until "${2:-20}" shown_now "$1"; }

new_now() {
  local id
  for id in $(own_windows); do
    grep -qx "$id" <<<"$1" && continue
    xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_COMBO && continue
    printf '0x%x\n' "$id"
    return 0
  done
  return 1
}
# wait_new_window BEFORE [TIMEOUT]: a mapped window of the editor's that is not in the list BEFORE
# (own_windows' output) and is no menu or tooltip.
wait_new_window() { poll_until "${2:-20}" new_now "$1"; }

# The window's client size, WxH. (xwininfo without a window id would wait for a click on one.)
client_size() { [ -n "$1" ] || return 1; xwininfo -id "$1" 2>/dev/null | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w "x" h }'; }
# The window's client area on the screen: X Y W H.
client_area() {
  [ -n "$1" ] || return 1
  xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
    /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print x, y, w, h }'
}

# Until the window's place and size stay the same across two looks (the window manager is done
# with it), at most 10 s.
wait_settled() {
  [ -n "$1" ] || return 1
  local last="" now until
  until=$(( $(date +%s) + 10 ))
  while [ "$(date +%s)" -lt "$until" ]; do
    now=$(client_area "$1")
    [ -n "$last" ] && [ "$now" = "$last" ] && return 0
    last="$now"
    sleep 0.2
  done
  return 0
}

not_viewable() { [ -n "$1" ] || return 0; ! xwininfo -id "$1" 2>/dev/null | grep -q "IsViewable"; }
# The window is unmapped or gone, within 10 s.
wait_unmapped() { poll_until 10 not_viewable "$1"; }
# The X input focus is on WINDOW or a window inside it.
has_focus() {
  local focus
  focus=$(xdotool getwindowfocus 2>/dev/null) || return 1
  [ "$focus" = "$(($1))" ] && return 0
  xwininfo -tree -id "$1" 2>/dev/null | grep -qi "^ *$(printf '0x%x' "$focus") "
}
# KEY typed into WINDOW once the window has the input focus (a key typed sooner goes elsewhere).
key_to() {
  poll_until 10 has_focus "$1" || fail "window $1 did not take the keyboard focus"
  xdotool key "$2"
}

# close_window WINDOW: asks the window manager to close it until it has gone, at most 5 times (a request
# that comes while a box in front of it is still going away is not taken).
close_window() {
  local tries
  for tries in 1 2 3 4 5; do
    wmctrl -i -c "$1"
    poll_until 2 not_viewable "$1" && return 0
  done
  return 1
}

title_holds() { xprop -id "$1" WM_NAME 2>/dev/null | grep -qF -- "$2"; }
# wait_title WINDOW TEXT: the window's name holds TEXT, within 20 s.
wait_title() { poll_until 20 title_holds "$1" "$2"; }

menu_now() {
  local id
  id=$(xwininfo -root -tree | awk '/"menu"/ { print $1; exit }')
  [ -n "$id" ] && echo "$id"
}
# An open popup menu's window id, within 5 s.
wait_menu() { poll_until 5 menu_now; }

window_gone() { [ -n "$1" ] || return 0; ! xwininfo -id "$1" >/dev/null 2>&1; }
# choose_in_menu MENU Y: clicks the menu's entry at Y until the menu has closed: a click that comes
# before the menu has seen the pointer arrive is not taken as a choice. At most 5 clicks.
choose_in_menu() {
  local WINDOW X Y WIDTH HEIGHT SCREEN tries
  eval "$(xdotool getwindowgeometry --shell "$1")"
  for tries in 1 2 3 4 5; do
    xdotool mousemove $(( X + WIDTH / 2 )) $(( Y + $2 )) mousemove_relative 1 0 click 1
    poll_until 2 window_gone "$1" && return 0
  done
  return 1
}

# editor_keeps_page WINDOW WHEN: the editor's window still holds its whole 850 x 720 page.
editor_keeps_page() {
  local size w h
  size=$(client_size "$1")
  w=${size%x*}; h=${size#*x}
  [ "${w:-0}" -ge 850 ] && [ "${h:-0}" -ge 720 ] || fail "$2: the editor's window is $size, less than its 850 x 720 page"
}

# is_dialog_of WINDOW OWNER WHAT: the dialog window type, and transient for OWNER.
is_dialog_of() {
  local types owner
  types=$(xprop -id "$1" _NET_WM_WINDOW_TYPE 2>/dev/null)
  grep -q "_NET_WM_WINDOW_TYPE_DIALOG" <<<"$types" || fail "$3 is no dialog: $types"
  owner=$(xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | awk '/window id/ { print $NF }')
  [ -n "$owner" ] || fail "$3 is transient for no window"
  [ $(( owner )) -eq $(( $2 )) ] || fail "$3 is transient for $owner, not for $2"
}

# fits_over_editor WINDOW WHAT: no wider or taller than the editor's page, and on the screen.
fits_over_editor() {
  local x y w h sw sh
  read -r x y w h <<<"$(client_area "$1")"
  read -r sw sh <<<"$(xwininfo -root | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w, h }')"
  [ "$w" -le 850 ] && [ "$h" -le 720 ] || fail "$2 is ${w}x$h, larger than the editor's page"
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $(( x + w )) -le "$sw" ] && [ $(( y + h )) -le "$sh" ] \
    || fail "$2 at $x,$y ${w}x$h is not all on the ${sw}x$sh screen"
}

# The frame the window manager put around the window: the top-level window holding it.
frame_of() {
  local id="$1" parent root
  root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
  while :; do
    parent=$(xwininfo -tree -id "$id" 2>/dev/null | awk '/Parent window id:/ { print $4 }')
    [ -z "$parent" ] && break
    [ $(( parent )) -eq $(( root )) ] && break
    id="$parent"
  done
  echo "$id"
}

# One click on the close button of the window's frame: the right end of its title bar.
click_close_button() {
  local frame fx fy fw fh cx cy cw ch title
  frame=$(frame_of "$1")
  read -r fx fy fw fh <<<"$(client_area "$frame")"
  read -r cx cy cw ch <<<"$(client_area "$1")"
  title=$(( cy - fy ))
  [ "$title" -gt 4 ] || fail "the window has no title bar to close it from (frame $fx,$fy ${fw}x$fh, client $cx,$cy)"
  xdotool mousemove $(( fx + fw - title / 2 - 2 )) $(( fy + title / 2 )) click 1
}
