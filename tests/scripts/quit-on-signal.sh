#!/usr/bin/env bash
# The editor quits on SIGTERM, SIGHUP and SIGINT as it does on its close button: the settings are
# saved and the exit status is 0.
# Usage: quit-on-signal.sh KORVEL   (needs a display: run it through scripts/with-display.sh)
set -uo pipefail
korvel="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# JUCE lets one editor run per machine (a lock file in /var/tmp). As root, each run gets a /var/tmp
# of its own, so an editor running elsewhere does not stop this one.
private=
if [ "$(id -u)" = 0 ] && unshare -m true 2>/dev/null; then
  private=1
fi

fail() { echo "quit-on-signal: $*" >&2; exit 1; }
# Skipped where the machine lacks something; under CI (CI=true) nothing may be skipped.
skip() {
  [ "${CI:-}" = true ] && fail "$* (under CI nothing may be skipped)"
  echo "quit-on-signal: $*: skipped" >&2
  exit 77
}
command -v xwininfo >/dev/null || skip "xwininfo missing (scripts/install-deps.sh installs it)"

for sig in TERM HUP INT; do
  dir="$work/$sig"
  mkdir -p "$dir"
  if [ -n "$private" ]; then
    KORVEL_SETTINGS_DIR="$dir" unshare -m sh -c 'mount -t tmpfs tmpfs /var/tmp && exec "$0"' "$korvel" >"$dir.log" 2>&1 &
  else
    KORVEL_SETTINGS_DIR="$dir" "$korvel" >"$dir.log" 2>&1 &
  fi
  pid=$!

  shown=
  for _ in $(seq 1 300); do
    if xwininfo -root -tree 2>/dev/null | grep -q '"Dorna Korvel'; then shown=1; break; fi
    if ! kill -0 "$pid" 2>/dev/null; then
      [ -z "$private" ] && skip "the editor ended at once (another one running? not root, so no /var/tmp of its own)"
      fail "SIG$sig: the editor ended before its window appeared: $(cat "$dir.log")"
    fi
    sleep 0.1
  done
  [ -n "$shown" ] || { kill -KILL "$pid" 2>/dev/null; fail "SIG$sig: no window after 30 s"; }
  [ -e "$dir/shared/Dorna.conf" ] && fail "SIG$sig: settings written before the quit"

  kill -"$sig" "$pid"
  for _ in $(seq 1 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    fail "SIG$sig: still running 20 s after the signal"
  fi
  status=0
  wait "$pid" || status=$?
  [ "$status" = 0 ] || fail "SIG$sig: exit status $status"
  [ "$(head -c 4 "$dir/shared/Dorna.conf" 2>/dev/null)" = CPRP ] || fail "SIG$sig: no settings file written"
  echo "SIG$sig: quit with status 0, settings saved"
done
