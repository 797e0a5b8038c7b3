#!/usr/bin/env bash
# Runs a command with a display: the current one, or a private virtual framebuffer with a window manager.
# KORVEL_WM chooses it: matchbox (the default: it maximises every window), openbox (keeps sizes), i3
# (tiles), or none. KORVEL_NO_WM=1 is the same as KORVEL_WM=none. KORVEL_SCREEN sets the screen's size
# (WxH; 1920x1080 unless given). Under CI (CI=true) a window manager that is not installed is a
# failure; elsewhere the command runs without it.
set -euo pipefail
if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi
command -v Xvfb >/dev/null || { echo "with-display: Xvfb is not installed" >&2; exit 1; }

xvfb_pid=
wm_pid=
i3conf=
cleanup() {
  [ -n "$i3conf" ] && rm -f "$i3conf"
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
# A display number from 90 on: JUCE takes :0 when a program has no DISPLAY (the headless tests), so
# that one stays free. The X server takes a number only if no other server holds it (its lock file is
# made atomically) and writes it once it accepts connections (-displayfd); one that gets nothing has
# found the number taken, and the next is tried: runs started at the same moment never share a display.
num=
for n in $(seq 90 189); do
  exec {ready}< <(exec Xvfb ":$n" -displayfd 3 -screen 0 "${KORVEL_SCREEN:-1920x1080}x24" -nolisten tcp 3>&1 >/dev/null 2>&1)
  xvfb_pid=$!
  got=
  read -r -t 30 got <&"$ready" || true
  exec {ready}<&-
  if [ "$got" = "$n" ]; then
    num=$n
    break
  fi
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
done
[ -n "$num" ] || { echo "with-display: no virtual display could be started (:90 to :189 taken?)" >&2; exit 1; }
export DISPLAY=":${num}"

wm="${KORVEL_WM:-matchbox}"
[ -n "${KORVEL_NO_WM:-}" ] && wm=none
case "$wm" in
  matchbox) wm_command=(matchbox-window-manager -use_titlebar yes) ;;
  openbox) wm_command=(openbox --sm-disable) ;;
  i3)
    i3conf="$(mktemp)"
    echo "font pango:DejaVu Sans 8" >"$i3conf"
    wm_command=(i3 -c "$i3conf") ;;
  none) wm_command=() ;;
  *) echo "with-display: unknown window manager $wm" >&2; exit 2 ;;
esac
if [ ${#wm_command[@]} -gt 0 ] && ! command -v "${wm_command[0]}" >/dev/null; then
  if [ "${CI:-}" = true ]; then
    echo "with-display: the window manager ${wm_command[0]} is not installed (scripts/install-deps.sh installs it)" >&2
    exit 1
  fi
  echo "with-display: ${wm_command[0]} is not installed: no window manager" >&2
  wm_command=()
fi
# Running once it has announced itself on the root window (EWMH's _NET_SUPPORTING_WM_CHECK); one that
# ends before that (openbox, seldom, when many start at once) is started again.
ready=
for attempt in 1 2 3; do
  [ ${#wm_command[@]} -gt 0 ] || { ready=1; break; }
  "${wm_command[@]}" >/dev/null 2>&1 &
  wm_pid=$!
  for _ in $(seq 1 600); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && { ready=1; break; }
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.05
  done
  [ -n "$ready" ] && break
  kill "$wm_pid" 2>/dev/null || true
  wait "$wm_pid" 2>/dev/null || true
  wm_pid=
  echo "with-display: the window manager ${wm_command[0]} did not start (attempt $attempt)" >&2
done
[ -n "$ready" ] || exit 1
"$@"
