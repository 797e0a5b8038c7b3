#!/usr/bin/env bash
# The Windows korvel-cli (under Wine) and the Linux one give the same bytes for factory, encode, set and
# decode --json, and the same verdicts for validate and diff. The Windows one is given paths with a
# drive letter, backslashes and letters beyond ASCII.
# Usage: cli-matches-linux.sh WINDOWS_CLI_EXE   (KORVEL_LINUX_CLI: the Linux korvel-cli; WINEPREFIX set)
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
wine="$here/../../scripts/windows/wine.sh"
win_cli=$(realpath "$1")
linux_cli=${KORVEL_LINUX_CLI:?}
work=$(mktemp -d /tmp/korvel-cli-compare.XXXXXX)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# The folder as Windows names it: drive Z: is the Linux root.
windir="Z:${work//\//\\}"
lin() { "$linux_cli" "$@"; }
win() { "$wine" "$win_cli" "$@"; }
same() { cmp -s "$1" "$2" || fail "$3: $1 and $2 differ ($(stat -c %s "$1" 2>/dev/null || echo none) and $(stat -c %s "$2" 2>/dev/null || echo none) bytes)"; }

lin factory lin.korvel --host windows >/dev/null || fail "linux factory"
win factory "$windir\\wïn.korvel" --host windows >/dev/null || fail "windows factory"
same lin.korvel wïn.korvel "factory --host windows"
# Without --host the Windows program writes the Windows host's mapping.
win factory default.korvel >/dev/null || fail "windows factory without --host"
same lin.korvel default.korvel "factory on Windows without --host"

# A DAW chosen and a control changed, by each on its own copy.
cp lin.korvel lin-daw.korvel && cp lin.korvel win-daw.korvel
for who in lin win; do
  $who set "$who-daw.korvel" --slot 0 --daw reaper >/dev/null || fail "$who set --daw"
  $who set "$who-daw.korvel" --slot 0 --control knob3 chan=5 >/dev/null 2>"$who-set.err" || fail "$who set control: $(cat "$who-set.err")"
done
same lin-daw.korvel win-daw.korvel "set"

lin encode lin-daw.korvel --slot 0 --out lin.syx >/dev/null || fail "linux encode"
win encode "$windir\\win-daw.korvel" --slot 0 --out "$windir\\wïn.syx" >/dev/null || fail "windows encode"
same lin.syx wïn.syx "encode"

lin decode lin.syx --json >lin-decode.json || fail "linux decode"
win decode wïn.syx --json >win-decode.json || fail "windows decode"
same lin-decode.json win-decode.json "decode --json"
lin decode lin.syx >lin-decode.txt; win decode wïn.syx >win-decode.txt
same lin-decode.txt win-decode.txt "decode"

# Verdicts: the same exit status and the same words, on good and broken files.
printf '<?xml version="1.0"?>\n<mapping' > broken.korvel
head -c 27 /dev/zero > zeros.korvel
sed 's/current="0"/current="99"/' lin.korvel > badmode.korvel
for f in lin.korvel lin-daw.korvel broken.korvel zeros.korvel badmode.korvel missing.korvel; do
  lin validate "$f" >lin-v.out 2>lin-v.err; l=$?
  win validate "$f" >win-v.out 2>win-v.err; w=$?
  [ "$l" = "$w" ] || fail "validate $f: exit $l on Linux, $w on Windows"
  same lin-v.out win-v.out "validate $f (stdout)"
  # The same words, each naming the file its own way (Z:\... on Windows).
  sed 's|\\|/|g; s|Z:/|/|g' win-v.err > win-v.err.linux-paths
  sed 's|\\|/|g' lin-v.err > lin-v.err.slashes
  same lin-v.err.slashes win-v.err.linux-paths "validate $f (stderr)"
done
for pair in "lin.korvel lin.korvel" "lin.korvel lin-daw.korvel" "lin.korvel broken.korvel"; do
  set -- $pair
  lin diff "$1" "$2" >lin-d.out 2>lin-d.err; l=$?
  win diff "$1" "$2" >win-d.out 2>win-d.err; w=$?
  [ "$l" = "$w" ] || fail "diff $pair: exit $l on Linux, $w on Windows"
  same lin-d.out win-d.out "diff $pair"
done

if [ "$failures" -gt 0 ]; then
  echo "cli-matches-linux: $failures differences"
  exit 1
fi
echo "cli-matches-linux: the same bytes and verdicts"
