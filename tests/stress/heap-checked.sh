#!/usr/bin/env bash
# Runs a test program under Wine's heap checking (WINEDEBUG=warn+heap: every free and reallocation
# validated, freed blocks poisoned) and fails on any heap warning it prints, as well as on a failed
# test. Usage: heap-checked.sh WINE-RUN PROGRAM [gtest arguments...]
set -uo pipefail
wine_run=$1; shift
program=$1; shift
log=$(mktemp)
WINEDEBUG=warn+heap "$wine_run" "$program" "$@" 2>"$log"
status=$?
warnings=$(grep -c 'heap' "$log" || true)
echo "heap check: $(basename "$program") exited $status, heap warnings: $warnings"
if [ "$warnings" != 0 ]; then
  grep 'heap' "$log" | head -20 >&2
  status=1
fi
rm -f "$log"
exit "$status"
