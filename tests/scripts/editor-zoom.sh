#!/usr/bin/env bash
# The editor follows the desktop's scale and its own Zoom: its window's client area in physical pixels
# is the 850 x 720 page times the scale, the text on its buttons grows with it, and the bottom-right
# button (LOAD FILE) is inside the window where the page puts it. A zoom key resizes the window at
# once, and the zoom is kept for the next start.
# Usage: editor-zoom.sh KORVEL   (through scripts/with-display.sh, KORVEL_WM=openbox, KORVEL_SCREEN=3840x2160)
# KORVEL_ZOOM_SHOTS=DIR keeps the windows' pictures there.
set -uo pipefail
korvel="$1"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../../bench/scripts/editor-in-display.sh"
. "$here/window-checks.sh"
. "$here/settled-picture.sh"
work="$(mktemp -d)"
trap 'kill -KILL "${app_pid:-0}" 2>/dev/null; rm -rf "$work"' EXIT
need_tools editor-zoom xrdb xdotool xwininfo wmctrl import convert

# The pointer away from where the window opens: no tooltip, no hovered button.
xdotool mousemove 0 0

# LOAD FILE's text inside the button, in page (logical) pixels: left, top, width, height.
text_box=(735 688 92 17)

# check NAME WINDOW SCALE: the client area is the page at SCALE, and the text in LOAD FILE is where the
# page puts it, as tall as at 100 % times SCALE.
check() {
  local name="$1" win="$2" scale="$3" size want x y w h found
  want="$(awk -v s="$scale" 'BEGIN { printf "%dx%d", 850 * s, 720 * s }')"
  poll_until 10 test "$(client_size "$win")" = "$want" || true
  size="$(client_size "$win")"
  [ "$size" = "$want" ] || fail "$name: the window is $size, not $want"
  settled_picture "$win" "$work/$name.ppm" || fail "$name: the window did not settle"
  [ -n "${KORVEL_ZOOM_SHOTS:-}" ] && mkdir -p "$KORVEL_ZOOM_SHOTS" && convert "$work/$name.ppm" "$KORVEL_ZOOM_SHOTS/$name.png"
  read -r x y w h <<<"$(awk -v s="$scale" -v a="${text_box[*]}" 'BEGIN { split(a, b, " "); printf "%d %d %d %d", b[1] * s, b[2] * s, b[3] * s, b[4] * s }')"
  # The dark pixels in the button's inside: the text's box.
  found="$(convert "$work/$name.ppm" -crop "${w}x${h}+${x}+${y}" +repage -colorspace gray -threshold 40% -format '%@' info:)"
  echo "$name: ${size}, LOAD FILE's text ${found}"
  text_height["$name"]="$(sed -E 's/^[0-9]+x([0-9]+).*/\1/' <<<"$found")"
  text_width["$name"]="$(sed -E 's/^([0-9]+)x.*/\1/' <<<"$found")"
  [ "${text_height[$name]}" -gt 4 ] && [ "${text_width[$name]}" -gt 20 ] || fail "$name: no text where LOAD FILE is ($found)"
}
declare -A text_height text_width

# grows NAME BY: the text is BY times as tall and wide as at 100 %, within a pixel each way.
grows() {
  local name="$1" by="$2"
  awk -v h="${text_height[$name]}" -v w="${text_width[$name]}" -v h1="${text_height[plain]}" -v w1="${text_width[plain]}" -v s="$by" \
    'BEGIN { exit !(h >= h1 * s - 1.5 && h <= h1 * s + 1.5 && w >= w1 * s - 2 && w <= w1 * s + 2) }' \
    || fail "$name: LOAD FILE's text is ${text_width[$name]} x ${text_height[$name]}, not $by times ${text_width[plain]} x ${text_height[plain]}"
}

# run NAME SETTINGS SCALE [VAR=VALUE...]: starts the editor with the environment given, checks it at SCALE
# and leaves it running (win, app_pid).
run() {
  local name="$1" settings="$2" scale="$3"
  shift 3
  local kv
  for kv in "$@"; do export "$kv"; done
  start_app "$korvel" "$work/$settings" "$work/$name.log"
  for kv in "$@"; do unset "${kv%%=*}"; done
  win="$(wait_window "Dorna Korvel")" || fail "$name: no window: $(cat "$work/$name.log")"
  wait_settled "$win"
  check "$name" "$win" "$scale"
}

quit() {
  close_window "$win" || fail "the editor did not close"
  wait "$app_pid" 2>/dev/null
}

unset GDK_SCALE GDK_DPI_SCALE
xrdb -remove 2>/dev/null
run plain fresh1 1
quit
run gdk-scale-2 fresh2 2 GDK_SCALE=2
quit
grows gdk-scale-2 2
echo "Xft.dpi: 144" | xrdb -merge
run xft-dpi-144 fresh3 1.5
quit
grows xft-dpi-144 1.5
echo "Xft.dpi: 192" | xrdb -merge
run xft-dpi-192 kept 2
grows xft-dpi-192 2

# Ctrl+- : the next smaller zoom, at once; kept for the next start.
key_to "$win" ctrl+minus
check zoom-150 "$win" 1.5
quit
run zoom-150-again kept 1.5
# Ctrl+0: the desktop's scale again.
key_to "$win" ctrl+0
check follow-again "$win" 2
quit
xrdb -remove
echo "editor zoom: 100 %, GDK_SCALE=2, Xft.dpi 144 and 192, Ctrl+- and Ctrl+0, kept across starts"
