#!/usr/bin/env bash
# Runs a command with a display: the current one, or a private virtual framebuffer with a window manager.
# KORVEL_WM chooses it: matchbox (the default: it maximises every window), openbox (keeps sizes), i3
# (tiles), or none. KORVEL_NO_WM=1 is the same as KORVEL_WM=none.
set -euo pipefail
if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi
command -v Xvfb >/dev/null || { echo "with-display: Xvfb is not installed" >&2; exit 1; }

for n in $(seq 90 140); do
  [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ] || { num=$n; break; }
done
: "${num:?no free display number}"

Xvfb ":${num}" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
wm_pid=
i3conf=
cleanup() {
  [ -n "$i3conf" ] && rm -f "$i3conf"
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=":${num}"
for _ in $(seq 1 100); do
  [ -e "/tmp/.X11-unix/X${num}" ] && break
  sleep 0.05
done
wm="${KORVEL_WM:-matchbox}"
[ -n "${KORVEL_NO_WM:-}" ] && wm=none
case "$wm" in
  matchbox)
    if command -v matchbox-window-manager >/dev/null; then
      matchbox-window-manager -use_titlebar yes >/dev/null 2>&1 &
      wm_pid=$!
    fi ;;
  openbox)
    openbox --sm-disable >/dev/null 2>&1 &
    wm_pid=$! ;;
  i3)
    i3conf="$(mktemp)"
    echo "font pango:DejaVu Sans 8" >"$i3conf"
    i3 -c "$i3conf" >/dev/null 2>&1 &
    wm_pid=$! ;;
  none) ;;
  *) echo "with-display: unknown window manager $wm" >&2; exit 2 ;;
esac
if [ -n "$wm_pid" ]; then sleep 0.5; fi
"$@"
