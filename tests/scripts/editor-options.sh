#!/usr/bin/env bash
# korvel answers --help, --version and a wrong option before any window opens and before the
# one-editor-at-a-time check: run here with no display and, as root, while another "editor" holds
# that check's lock.
# Usage: editor-options.sh KORVEL
set -uo pipefail
korvel="$1"
unset DISPLAY WAYLAND_DISPLAY
fail() { echo "editor-options: $*" >&2; exit 1; }

checks() {
  out=$(timeout 20 "$korvel" --help 2>"$work/err"); rc=$?
  [ "$rc" = 0 ] || fail "--help: exit $rc"
  for option in --simulated --version; do
    grep -q -- "^ *$option " <<<"$out" || fail "--help does not list $option: $out"
  done
  [ -s "$work/err" ] && fail "--help wrote to stderr: $(cat "$work/err")"

  out=$(timeout 20 "$korvel" --version 2>"$work/err"); rc=$?
  [ "$rc" = 0 ] || fail "--version: exit $rc"
  [[ "$out" =~ ^korvel\ [0-9]+\.[0-9]+(\.[0-9]+)?$ ]] || fail "--version printed: $out"

  for args in "--bogus" "--simulated --frobnicate" "song.korvel" "--simulated --simulated"; do
    # shellcheck disable=SC2086
    out=$(timeout 20 "$korvel" $args 2>"$work/err"); rc=$?
    [ "$rc" = 2 ] || fail "'$args': exit $rc, expected 2"
    [ -z "$out" ] || fail "'$args' wrote to stdout: $out"
    [ "$(wc -l <"$work/err")" = 1 ] || fail "'$args': not one line on stderr: $(cat "$work/err")"
    grep -q "^korvel: .*see korvel --help" "$work/err" || fail "'$args': $(cat "$work/err")"
  done
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if [ "$(id -u)" != 0 ] || ! unshare -m true 2>/dev/null; then
  checks
  echo "editor-options: ok (without the lock: not root)"
  exit 0
fi

# A private /var/tmp with the editors' lock held, as a running editor holds it.
export -f checks fail
export korvel work
unshare -m bash -c '
  set -uo pipefail
  mount -t tmpfs tmpfs /var/tmp || exit 1
  lock="/var/tmp/juceAppLock_Dorna Korvel"
  python3 -c "import fcntl, sys, time
f = open(sys.argv[1], \"a+\"); fcntl.lockf(f, fcntl.LOCK_EX); print(\"held\", flush=True); time.sleep(120)" "$lock" >"$work/lock" &
  holder=$!
  for _ in $(seq 1 100); do grep -q held "$work/lock" 2>/dev/null && break; sleep 0.05; done
  grep -q held "$work/lock" || fail "could not take the lock"
  # The lock works: a plain start is turned away at once, without reaching for a display.
  timeout 20 "$korvel" >"$work/plain" 2>&1; rc=$?
  [ "$rc" = 0 ] || fail "a second editor was not turned away by the lock (exit $rc): $(cat "$work/plain")"
  checks
  kill "$holder"
'
rc=$?
[ "$rc" = 0 ] && echo "editor-options: ok"
exit "$rc"
