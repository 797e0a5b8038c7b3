#!/usr/bin/env bash
# Installs the Debian 12 packages that building and checking the Korvel package need (run as root),
# on top of scripts/install-deps.sh.
set -euo pipefail
packages=(
  dpkg-dev fakeroot file lintian desktop-file-utils appstream debootstrap
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
