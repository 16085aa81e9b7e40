#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (plus the address and undefined-behaviour
# sanitizers) in build/fuzz and runs each for a set time, starting from its saved corpus.
#   FUZZ_SECONDS   seconds per target (default 60)
#   FUZZ_TARGETS   space-separated target names (default: every fuzz/*_fuzz.cpp)
#   FUZZ_JOBS      build jobs (default: nproc)
# New inputs that reach new code go to build/fuzz/corpus/<name>/ (the saved corpus is only read);
# crashes go to build/fuzz/artifacts/. Copy a small, useful input into fuzz/corpus/<name>/ to keep it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/fuzz"
seconds="${FUZZ_SECONDS:-60}"
jobs="${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}"

command -v clang++ >/dev/null || { echo "fuzz: clang++ not found (make fuzz installs it)"; exit 1; }

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined -g -O1"
cmake -S "$root" -B "$build" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DQUILLORY_FUZZ=ON -DQUILLORY_BUILD_TESTS=OFF -DQUILLORY_BUILD_BENCH=OFF -DQUILLORY_BUILD_SDL=OFF >/dev/null

if [ -n "${FUZZ_TARGETS:-}" ]; then
  read -r -a targets <<<"$FUZZ_TARGETS"
else
  targets=()
  for src in "$root"/fuzz/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
cmake --build "$build" -j "$jobs" --target "${targets[@]}"
# The dictionary target needs the shipped ab.db; a level file failing its check must not stop that.
if ! cmake --build "$build" -j "$jobs" --target quillory_assets >"$build/assets.log" 2>&1; then
  [ -f "$build/assets/ab.db" ] || { cat "$build/assets.log"; echo "fuzz: ab.db could not be built"; exit 1; }
  echo "fuzz: warning: the assets did not all build (see $build/assets.log); ab.db is there, going on"
fi

export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export QUILLORY_ASSETS_DIR="$build/assets"
status=0
for target in "${targets[@]}"; do
  name="${target%_fuzz}"
  work="$build/corpus/$name"
  artifacts="$build/artifacts/$name/"
  mkdir -p "$work" "$artifacts"
  dict=()
  [ -f "$root/fuzz/$name.dict" ] && dict=(-dict="$root/fuzz/$name.dict")
  echo "== $target for ${seconds}s"
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$artifacts" \
      "${dict[@]}" "$work" "$root/fuzz/corpus/$name"; then
    echo "fuzz: $target found a fault; the input is in $artifacts"
    status=1
  fi
done
exit $status
