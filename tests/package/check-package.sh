#!/usr/bin/env bash
# Checks the Debian package: its desktop entry and AppStream metainfo validate, lintian finds no error,
# the manual page names every korvel-cli command; and on a clean Debian 12 (debootstrap into a folder)
# it installs with dpkg -i, both programs tell the package's version, the editor started from
# /usr/bin shows its window with its pictures, and dpkg -r leaves the system as it was.
# Usage: check-package.sh KORVEL.deb   (as root; needs a display or Xvfb: run it through with-display.sh)
set -euo pipefail
deb="$(readlink -f "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
out="${KORVEL_PACKAGE_CHECK_DIR:-$(dirname "$deb")/package-check}"
# Kept between runs: the bare Debian 12 and the packages its checks install.
cache="${KORVEL_PACKAGE_CACHE:-/var/cache/korvel-package-check}"
mirror="${KORVEL_DEBIAN_MIRROR:-http://deb.debian.org/debian}"

fail() { echo "check-package: FAILED: $*" >&2; exit 1; }
step() { echo "check-package: $*"; }
[ "$(id -u)" = 0 ] || fail "run as root (debootstrap, chroot)"
[ -n "${DISPLAY:-}" ] || fail "no display: run through scripts/with-display.sh"

rm -rf "$out"
mkdir -p "$out" "$cache/archives/partial"
version="$(dpkg-deb -f "$deb" Version)"

step "contents"
dpkg-deb -x "$deb" "$out/contents"
desktop-file-validate "$out"/contents/usr/share/applications/*.desktop || fail "desktop-file-validate"
appstreamcli validate --no-net "$out"/contents/usr/share/metainfo/*.metainfo.xml || fail "appstreamcli validate"
grep -q "<release version=\"$version\"" "$out"/contents/usr/share/metainfo/*.metainfo.xml \
  || fail "the metainfo does not name release $version"
for size in 256 48; do
  icon="$out/contents/usr/share/icons/hicolor/${size}x${size}/apps/korvel.png"
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "icon $icon is not ${size}x${size}"
done
# Every command that korvel-cli --help lists has its entry in the manual page.
commands=$("$out/contents/usr/bin/korvel-cli" --help | sed -n 's/^  korvel-cli \([a-z][a-z-]*\).*/\1/p' | sort -u)
[ -n "$commands" ] || fail "korvel-cli --help lists no command"
for c in $commands; do
  zcat "$out/contents/usr/share/man/man1/korvel-cli.1.gz" | grep -Eq "^\.(B|BI|BR) \"?${c//-/\\\\-}( |\"|$)" \
    || fail "korvel-cli(1) does not describe '$c'"
done

step "lintian"
lintian --no-cfg --fail-on error --suppress-tags spelling-error-in-binary "$deb" | tee "$out/lintian.txt" \
  || fail "lintian: $(grep '^E:' "$out/lintian.txt")"

step "a clean Debian 12"
base="$cache/bookworm"
(
  flock 9
  if [ ! -e "$base/.complete" ]; then
    rm -rf "$base"
    debootstrap --variant=minbase bookworm "$base" "$mirror" >"$cache/debootstrap.log" 2>&1 \
      || { tail -20 "$cache/debootstrap.log" >&2; exit 1; }
    touch "$base/.complete"
  fi
) 9>"$cache/.lock" || fail "debootstrap"
root="$out/root"
cp -a "$base" "$root"
rm -f "$root/.complete"
cat >"$root/etc/apt/sources.list" <<SOURCES
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
SOURCES
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$out/korvel.deb"

# Everything below runs in a mount namespace of its own: its mounts end with it.
export deb version out root cache here
unshare -m --propagation private bash -euo pipefail -c '
  fail() { echo "check-package: FAILED: $*" >&2; exit 1; }
  step() { echo "check-package: $*"; }
  mount --rbind /dev "$root/dev"
  mount -t proc proc "$root/proc"
  mount -t tmpfs tmpfs "$root/tmp"
  mount -t tmpfs tmpfs "$root/var/tmp"
  mount --bind "$cache/archives" "$root/var/cache/apt/archives"
  mkdir -p "$root/tmp/.X11-unix"
  mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
  cp "$out/korvel.deb" "$root/tmp/korvel.deb"
  in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/tmp/home LANG=C.UTF-8 "$@"; }

  step "installing what the package depends on"
  in_root apt-get -qq update
  depends=$(dpkg-deb -f "$deb" Depends | sed -E "s/\([^)]*\)//g; s/\|[^,]*//g; s/,/ /g")
  DEBIAN_FRONTEND=noninteractive in_root apt-get -qq install -y --no-install-recommends $depends >"$out/apt.log" 2>&1 \
    || { tail -20 "$out/apt.log" >&2; fail "apt-get install $depends"; }

  snapshot() {
    chroot "$root" find / -xdev \( -path /proc -o -path /dev -o -path /tmp -o -path /var/tmp -o -path /run \
      -o -path /var/cache -o -path /var/lib/dpkg -o -path /var/lib/apt -o -path /var/log \) -prune -o -print | sort
  }
  snapshot >"$out/files-before"

  step "dpkg -i"
  in_root dpkg -i /tmp/korvel.deb >"$out/dpkg-i.log" 2>&1 || { cat "$out/dpkg-i.log" >&2; fail "dpkg -i"; }
  [ "$(in_root korvel-cli --version)" = "korvel-cli $version" ] || fail "korvel-cli --version: $(in_root korvel-cli --version 2>&1)"
  [ "$(in_root korvel --version)" = "korvel $version" ] || fail "korvel --version: $(in_root korvel --version 2>&1)"

  # The editor from /usr/bin, with its pictures and without them: only the pictures tell the two apart.
  shoot() {
    local shot="$1"
    in_root mkdir -p /tmp/home /tmp/settings
    chroot "$root" env -i PATH=/usr/bin:/bin HOME=/tmp/home LANG=C.UTF-8 DISPLAY="$DISPLAY" \
      KORVEL_SETTINGS_DIR=/tmp/settings /usr/bin/korvel >"$shot.log" 2>&1 &
    local pid=$! win=
    for _ in $(seq 1 300); do
      win=$(xwininfo -root -tree 2>/dev/null | sed -n "s/^ *\(0x[0-9a-f]*\) \"Dorna Korvel.*/\1/p" | head -n 1)
      [ -n "$win" ] && break
      kill -0 "$pid" 2>/dev/null || { cat "$shot.log" >&2; fail "the editor ended before its window appeared"; }
      sleep 0.1
    done
    [ -n "$win" ] || { kill -KILL "$pid"; fail "no editor window after 30 s"; }
    # Once what it shows has settled.
    . "$here/../scripts/settled-picture.sh"
    settled_picture "$win" "$shot.ppm" || { kill -KILL "$pid"; fail "the window of the editor did not settle"; }
    rm -f "$shot.ppm"
    import -silent -window "$win" "$shot"
    kill -TERM "$pid"
    for _ in $(seq 1 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && { kill -KILL "$pid"; fail "the editor still runs 20 s after SIGTERM"; }
    wait "$pid" || fail "the editor ended with status $?: $(cat "$shot.log")"
  }
  step "the editor under Xvfb"
  shoot "$out/editor.png"
  mv "$root/usr/share/korvel" "$root/usr/share/korvel.hidden"
  shoot "$out/editor-without-pictures.png"
  mv "$root/usr/share/korvel.hidden" "$root/usr/share/korvel"
  # Pixels that differ by more than a tenth: the pictures cover over 60,000 of them (the surface alone
  # is 297 x 297), the status line or a caret a few hundred.
  changed=$(compare -metric AE -fuzz 10% "$out/editor.png" "$out/editor-without-pictures.png" "$out/editor-difference.png" 2>&1 || true)
  echo "check-package: pixels the pictures change: $changed"
  [ "${changed%%.*}" -gt 60000 ] 2>/dev/null || fail "the editor does not show its pictures from /usr/share/korvel ($changed pixels differ)"

  step "dpkg -r"
  in_root dpkg -r korvel >"$out/dpkg-r.log" 2>&1 || { cat "$out/dpkg-r.log" >&2; fail "dpkg -r"; }
  snapshot >"$out/files-after"
  diff "$out/files-before" "$out/files-after" >"$out/files-left" || fail "dpkg -r left the system changed: $(cat "$out/files-left")"
'
rm -rf "$root"
step "ok: korvel $version"
