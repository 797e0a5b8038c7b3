#!/usr/bin/env bash
# Fails when a folder's code includes from another of our folders whose library its CMakeLists.txt does
# not link by name: each library links what it includes, not what it happens to get through another.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
folders="model ports device document link firmware sim drawing core editor cli fuzz app"
bad=0
for dir in $folders; do
  [ -f "$dir/CMakeLists.txt" ] || continue
  for used in $(grep -rhoE --include='*.h' --include='*.cpp' '^\s*#\s*include\s*"[a-z]+/' "$dir" \
                  | sed -E 's/.*"([a-z]+)\/.*/\1/' | sort -u); do
    [ "$used" = "$dir" ] && continue
    case " $folders " in *" $used "*) ;; *) continue ;; esac   # a folder inside this one
    if ! grep -qE "\bkorvel_${used}\b" "$dir/CMakeLists.txt"; then
      echo "$dir/ includes from $used/ but $dir/CMakeLists.txt does not link korvel_${used}"
      bad=1
    fi
  done
done
if [ "$bad" = 0 ]; then echo "links: every library links what it includes"; fi
exit "$bad"
