#!/usr/bin/env bash
# Draws the setup sheet the README shows, docs/setup-sheet.png: korvel-cli sheet at the editor's size,
# on the factory mapping (Linux host) with Cubase in slot 1, dated 7 March 2025 so that drawing it
# again unchanged gives the same file. The view tests check that it is still what korvel-cli draws.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KORVEL_BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh" --target korvel-cli >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/bin/korvel-cli" factory "$work/factory.korvel" --host linux
sed -i 's/<slot id="0" current="0"/<slot id="0" current="2"/' "$work/factory.korvel"
mkdir -p "$root/docs"
SOURCE_DATE_EPOCH=1741348800 "$build/bin/korvel-cli" sheet "$work/factory.korvel" --slot 0 --scale 1 \
  --out "$root/docs/setup-sheet.png"
echo "docs/setup-sheet.png"
