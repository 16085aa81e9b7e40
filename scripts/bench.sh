#!/usr/bin/env bash
# Runs every benchmark program of a build folder, then repeats each program's closing table of
# figures (with its target and the ratio to it) in one summary. The whole output is kept in
# <build>/bench/results.txt. Extra arguments go to every program (e.g. --benchmark_filter=...).
set -euo pipefail
dir="${1:?usage: scripts/bench.sh BUILD_DIR [benchmark flags]}"
shift
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
results="$dir/bench/results.txt"
found=0
: >"$results"
for b in "$dir"/bench/*_bench; do
  [ -x "$b" ] || continue
  found=1
  echo "== $(basename "$b")" | tee -a "$results"
  "$b" --benchmark_counters_tabular=true "$@" 2>&1 | tee -a "$results"
done
[ "$found" = 1 ] || { echo "no benchmarks built in $dir/bench"; exit 1; }
echo
echo "== Summary (also in $results)"
# The closing tables: a title line, then figure lines indented by two spaces.
awk '/^== /{name=$2} /^ +[a-z]/{print "  [" name "]" substr($0, 2)}' "$results"
