#!/usr/bin/env bash
# Renders the pictures under Resources/Assets from their drawing code (tools/assets), and check images
# (the surface picture with the surface view's layout outlined, and with its buttons laid over it)
# into build/asset-check/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KORVEL_BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh" --target korvel_render_assets
"$build/bin/korvel_render_assets" "$root/Resources/Assets" "$build/asset-check"
