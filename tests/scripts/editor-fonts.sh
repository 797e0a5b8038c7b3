#!/usr/bin/env bash
# The editor looks the same whatever fonts the machine has: its window, started with only DejaVu, with
# only Liberation (fonts-liberation, which JUCE would pick its sans-serif face from), with both, and
# with no fonts at all, is the same picture to the pixel. JUCE_FONT_PATH stands for the machine's fonts:
# JUCE reads those folders only, and the editor leaves a JUCE_FONT_PATH it is given as it is.
# Usage: editor-fonts.sh KORVEL   (run it through scripts/with-display.sh, with KORVEL_WM=openbox)
set -uo pipefail
korvel="$1"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../../bench/scripts/editor-in-display.sh"
. "$here/settled-picture.sh"
work="$(mktemp -d)"
trap 'kill -KILL "${app_pid:-0}" 2>/dev/null; [ -n "${KEEP:-}" ] && cp -r "$work" /tmp/ef-keep; rm -rf "$work"' EXIT

fail() { echo "editor-fonts: $*" >&2; exit 1; }
for tool in xdotool import compare; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh)"
done
dejavu=/usr/share/fonts/truetype/dejavu
liberation=/usr/share/fonts/truetype/liberation
[ -f "$dejavu/DejaVuSans.ttf" ] || fail "fonts-dejavu-core is not installed"
[ -f "$liberation/LiberationSans-Regular.ttf" ] || fail "fonts-liberation is not installed"
mkdir -p "$work/no-fonts"

# The pointer away from where the window opens: no tooltip, no hovered button.
xdotool mousemove 0 0

# picture NAME FONT_PATH: the editor's window, started on fresh settings with those fonts, once what
# it shows has settled (five captures in a row the same, the page drawn), into $work/NAME.ppm.
picture() {
  local name="$1" win tries=0
  JUCE_FONT_PATH="$2"
  export JUCE_FONT_PATH
  start_app "$korvel" "$work/settings-$name" "$work/$name.log"
  unset JUCE_FONT_PATH
  win=$(wait_window "Dorna Korvel") || fail "no window with $name: $(cat "$work/$name.log")"
  # Settled on the drawn page (a picture of many colours), not on the window still empty.
  until settled_picture "$win" "$work/$name.ppm" && [ "$(convert "$work/$name.ppm" -format %k info:)" -gt 1000 ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 3 ] || fail "the window with $name did not settle"
  done
  kill -TERM "$app_pid"
  wait "$app_pid" 2>/dev/null
}

picture dejavu "$dejavu"
picture liberation "$liberation"
picture both "$liberation;$dejavu"
picture none "$work/no-fonts"

for name in liberation both none; do
  differ=$(compare -metric AE "$work/dejavu.ppm" "$work/$name.ppm" null: 2>&1 | cut -d' ' -f1)
  [ "$differ" = 0 ] || fail "with $name the window differs from the one with DejaVu only in $differ pixels"
done
echo "editor fonts: the window is the same with DejaVu, Liberation, both and no fonts ($(identify -format '%w x %h' "$work/dejavu.ppm"))"
