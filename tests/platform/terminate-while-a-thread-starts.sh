#!/usr/bin/env bash
# Runs the bare program RUNS times in each of 8 loops side by side (the load of the test command) and
# prints how many runs crashed: once as it is, once letting its thread start before it ends.
# Usage: tests/platform/terminate-while-a-thread-starts.sh [RUNS]   (after scripts/build)
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
program="$root/build/bin/platform_TerminateWhileAThreadStarts.exe"
[ -x "$program" ] || { echo "$program: not built; run scripts/build" >&2; exit 2; }
runs=${1:-50}
for mode in "" wait; do
  counts=$(for loop in 1 2 3 4 5 6 7 8; do
    ( crashed=0
      for _ in $(seq 1 "$runs"); do
        ( "$root/scripts/wine-run" "$program" $mode >/dev/null 2>&1 ) 2>/dev/null || crashed=$((crashed + 1))
      done
      echo "$crashed" ) &
  done; wait)
  total=0; for c in $counts; do total=$((total + c)); done
  echo "${mode:-no wait}: $total of $((8 * runs)) runs crashed"
done
