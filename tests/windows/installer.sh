#!/usr/bin/env bash
# The installer under Wine, in a fresh prefix of its own: a silent install (/S) puts the programs, the
# pictures, the Start-menu entry and the uninstaller in place, and the installed programs run; a silent
# uninstall then leaves none of it.
# Usage: installer.sh Korvel-VERSION-win64.exe VERSION
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
wine="$here/../../scripts/windows/wine.sh"
installer=$(realpath "$1")
version=$2
WINEPREFIX=$(mktemp -d /tmp/korvel-wine-install.XXXXXX)
export WINEPREFIX WINEDEBUG=-all
cleanup() {
  WINEPREFIX="$WINEPREFIX" /usr/lib/wine/wineserver -k 2>/dev/null
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
[ -n "${KEEP:-}" ] && trap - EXIT
fail() { echo "installer: $*" >&2; exit 1; }
"$wine" wineboot --init >/dev/null 2>&1
/usr/lib/wine/wineserver -w

c="$WINEPREFIX/drive_c"
home="$c/Program Files/Korvel"
menu="$c/ProgramData/Microsoft/Windows/Start Menu/Programs/Korvel"
expected=("$home/bin/korvel.exe" "$home/bin/korvel-cli.exe" "$home/Resources/Assets/dorna-g2.png" "$home/Resources/Assets/Arvix-big256.png"
          "$home/Uninstall.exe" "$menu/Korvel.lnk")

"$wine" "$installer" /S || fail "the silent install failed (exit status $?)"
/usr/lib/wine/wineserver -w
for f in "${expected[@]}"; do
  [ -s "$f" ] || fail "not installed: ${f#"$c/"}"
done
# Every picture the editor draws with, as in the sources.
want=$(cd "$here/../../Resources/Assets" && find . -type f \( -name '*.png' -o -name '*.jpg' \) | sort)
have=$(cd "$home/Resources/Assets" && find . -type f | sort)
[ "$want" = "$have" ] || fail "the pictures installed are not the editor's: $(diff <(echo "$want") <(echo "$have") | tr '\n' ' ')"
out=$("$wine" "$home/bin/korvel-cli.exe" --version | tr -d '\r')
[ "$out" = "korvel-cli $version" ] || fail "the installed korvel-cli says \"$out\""
"$wine" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Korvel' >/dev/null 2>&1 \
  || fail "no uninstall entry in the registry"
echo "installer: installed $(find "$home" -type f | wc -l) files, a Start-menu entry and the uninstaller"

# The uninstaller copies itself away and starts again from there: wait for it to finish.
"$wine" "$home/Uninstall.exe" /S || fail "the silent uninstall failed (exit status $?)"
/usr/lib/wine/wineserver -w
[ ! -e "$home" ] || fail "left behind: $(cd "$home" && find . -mindepth 1 | head -5 | tr '\n' ' ')"
[ ! -e "$menu" ] || fail "the Start-menu entry is left behind"
"$wine" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Korvel' >/dev/null 2>&1 \
  && fail "the uninstall entry is left in the registry"
echo "installer: the silent uninstall left nothing"
