#!/usr/bin/env bash
# Fails on an include that runs upward, or sideways between folders of one layer.
# Layers, lowest first: model ports | device document | link firmware | sim drawing core | editor cli fuzz | app
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
declare -A rank=([model]=0 [ports]=0 [device]=1 [document]=1 [link]=2 [firmware]=2 [sim]=3 [drawing]=3 [core]=3 [editor]=4 [cli]=4 [fuzz]=4 [app]=5)
bad=0
for dir in "${!rank[@]}"; do
  [ -d "$dir" ] || continue
  while IFS=: read -r file line target; do
    top="${target%%/*}"
    [ "$top" = "$target" ] && continue          # same folder
    [ -n "${rank[$top]+x}" ] || continue        # not one of ours
    [ "$top" = "$dir" ] && continue
    if [ "${rank[$top]}" -ge "${rank[$dir]}" ]; then
      echo "$file:$line: $dir/ includes $target (layer $top is not below $dir)"
      bad=1
    fi
  done < <(grep -rnE --include='*.h' --include='*.cpp' '^\s*#\s*include\s*"' "$dir" \
             | sed -E 's/^([^:]+):([0-9]+):.*#\s*include\s*"([^"]+)".*/\1:\2:\3/')
done
# The editor knows the simulated Dorna only through the SimulatedDevice the application plugs in.
if grep -rnE --include='*.h' --include='*.cpp' '^\s*#\s*include\s*"sim/' editor; then
  echo "editor/ includes sim/: the application plugs the simulated Dorna in (editor/SimulatedDevice.h)"
  bad=1
fi
if [ "$bad" = 0 ]; then echo "layers: every include points down"; fi
exit "$bad"
