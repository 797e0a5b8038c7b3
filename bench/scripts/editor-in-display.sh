#!/usr/bin/env bash
# Shared by the window benchmarks: starts the editor (or another program) in the current display with
# a private /var/tmp (JUCE's single-instance lock is machine-wide) and settings of its own.
# start_app PROGRAM SETTINGS_DIR LOG -> sets app_pid; wait_window NAME -> the window's id or nothing.

start_app() {
  local program="$1" settings="$2" log="$3"
  shift 3
  mkdir -p "$settings"
  if [ "$(id -u)" = 0 ] && unshare -m true 2>/dev/null; then
    KORVEL_SETTINGS_DIR="$settings" unshare -m sh -c 'mount -t tmpfs tmpfs /var/tmp && exec "$0" "$@"' "$program" "$@" >"$log" 2>&1 &
  else
    KORVEL_SETTINGS_DIR="$settings" "$program" "$@" >"$log" 2>&1 &
  fi
  app_pid=$!
}

# The id of the first mapped window whose name starts with NAME, polled until TIMEOUT seconds.
wait_window() {
  local name="$1" timeout="${2:-30}" id
  local until=$(( $(date +%s) + timeout ))
  while [ "$(date +%s)" -lt "$until" ]; do
    # The window's own name follows its id; the class names later on the line are not looked at.
    id=$(xwininfo -root -tree 2>/dev/null | awk -v n="\"$name" '{ line = $0; sub(/^[ \t]*/, "", line); id = line; sub(/ .*/, "", id); rest = substr(line, length(id) + 2); if (id ~ /^0x/ && index(rest, n) == 1) { print id; exit } }')
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    kill -0 "$app_pid" 2>/dev/null || return 1
    sleep 0.01
  done
  return 1
}

# CPU time of a process in milliseconds: utime + stime from /proc/PID/stat, which counts in clock
# ticks (10 ms); where the kernel keeps schedstat, the same time in nanoseconds summed over the
# threads, so that an idle second's few milliseconds are not rounded away.
cpu_ms() {
  local ticks hz ns
  if ls /proc/"$1"/task/*/schedstat >/dev/null 2>&1; then
    ns=$(cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d", s }')
    [ -n "$ns" ] && { awk -v n="$ns" 'BEGIN { printf "%.3f\n", n / 1e6 }'; return 0; }
  fi
  ticks=$(awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null) || return 1
  hz=$(getconf CLK_TCK)
  echo $(( ticks * 1000 / hz ))
}

# Milliseconds until process $1 has ended (at most LIMIT ms), or -1.
ms_until_gone() {
  local pid="$1" limit="${2:-20000}" start now
  start=$(date +%s%3N)
  while kill -0 "$pid" 2>/dev/null; do
    now=$(date +%s%3N)
    [ $(( now - start )) -gt "$limit" ] && { echo -1; return; }
    sleep 0.005
  done
  now=$(date +%s%3N)
  echo $(( now - start ))
}

# CPU time of each of a process's threads in milliseconds (schedstat), one "name ms" line each,
# threads of the same name summed.
thread_ms() {
  local t
  for t in /proc/"$1"/task/*; do
    [ -r "$t/schedstat" ] || continue
    printf "%s\t%s\n" "$(cat "$t/comm" 2>/dev/null)" "$(awk '{ print $1 }' "$t/schedstat" 2>/dev/null)"
  done | awk -F '\t' '{ s[$1] += $2 } END { for (n in s) printf "%s\t%.3f\n", n, s[n] / 1e6 }'
}

# The busiest threads between two thread_ms listings over S seconds: "name ms/s, ..." (at most 3).
thread_rates() {
  local before="$1" after="$2" s="$3"
  awk -F '\t' -v s="$s" 'NR == FNR { b[$1] = $2; next } { r = ($2 - b[$1]) / s; if (r >= 0.05) printf "%.1f\t%s\n", r, $1 }' \
    <(echo "$before") <(echo "$after") | sort -rn | head -3 | awk -F '\t' '{ printf "%s%s %s", (NR > 1 ? ", " : ""), $2, $1 }'
}
