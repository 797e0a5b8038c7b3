# settled_picture WINDOW FILE: WINDOW captured into FILE (PPM) once what it shows has settled (four
# captures in a row the same); false when it does not settle within 30 s.
settled_picture() {
  local win="$1" out="$2" same=0
  rm -f "$out"
  for _ in $(seq 1 300); do
    if import -silent -window "$win" "ppm:$out.now" 2>/dev/null; then
      if [ -f "$out" ] && cmp -s "$out.now" "$out"; then
        same=$((same + 1))
      else
        same=0
        mv "$out.now" "$out"
      fi
      [ "$same" -ge 4 ] && break
    fi
    sleep 0.1
  done
  rm -f "$out.now"
  [ "$same" -ge 4 ]
}
