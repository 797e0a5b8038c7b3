#!/usr/bin/env bash
# The README's manual udev rule is the package's rule under the package's file name, and it gives
# the user both ways into the bootloader (hidraw and the USB device).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
packaged="$root/packaging/70-korvel-bootloader.rules"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

name="$(basename "$packaged")"
grep -q "install(FILES \${pkg_src}/$name DESTINATION /lib/udev/rules.d)" "$root/packaging/Package.cmake" \
  || { echo "udev-rule: the package does not install $name" >&2; exit 1; }

# The README's commands, run into a folder of our own instead of /etc/udev/rules.d.
block="$(awk '/^    cat > \/etc\/udev\/rules.d\/.*<<.EOF.$/ {on=1} on {sub(/^    /, ""); print} on && /^EOF$/ {exit}' "$root/README.md")"
[ -n "$block" ] || { echo "udev-rule: no manual rule in the README" >&2; exit 1; }
manual_name="$(sed -n '1s|^cat > /etc/udev/rules.d/\([^ ]*\) .*|\1|p' <<<"$block")"
[ "$manual_name" = "$name" ] || { echo "udev-rule: the README writes $manual_name, the package installs $name" >&2; exit 1; }
mkdir -p "$work/etc/udev/rules.d"
(cd "$work" && bash -c "${block//\/etc\//$work/etc/}")

rules() { grep -v '^\s*#' "$1" | grep -v '^\s*$'; }
diff <(rules "$packaged") <(rules "$work/etc/udev/rules.d/$name") \
  || { echo "udev-rule: the README's rule differs from the package's" >&2; exit 1; }

for subsystem in hidraw usb; do
  line="$(rules "$packaged" | grep "SUBSYSTEM==\"$subsystem\"")" \
    || { echo "udev-rule: nothing for SUBSYSTEM==\"$subsystem\"" >&2; exit 1; }
  for want in '{idVendor}=="15a2"' '{idProduct}=="0073"' 'TAG+="uaccess"'; do
    [[ "$line" == *"$want"* ]] || { echo "udev-rule: the $subsystem rule lacks $want" >&2; exit 1; }
  done
done
echo "udev-rule: ok"
