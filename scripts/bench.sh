#!/usr/bin/env bash
# Runs every benchmark binary of a build folder.
set -euo pipefail
dir="$1"
found=0
for b in "$dir"/bench/*_bench; do
  [ -x "$b" ] || continue
  found=1
  echo "== $(basename "$b")"
  "$b" --benchmark_counters_tabular=true
done
[ "$found" = 1 ] || { echo "no benchmarks built in $dir/bench"; exit 1; }
