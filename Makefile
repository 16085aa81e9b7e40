# Quillory: the two commands a new machine needs are `make play` and `make test`.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
GAME  = build/release/src/quillory
.PHONY: deps play test test-dev test-asan test-arm64 bench fuzz build-dev build-asan build-release levelcheck clean

deps:
	@scripts/install-deps.sh

build-dev: deps
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev -j $(JOBS)

build-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

build-release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

play: build-release
	@scripts/play.sh $(GAME) $(ARGS)

test-dev: build-dev
	@ctest --preset dev -j $(JOBS)

test-asan: build-asan
	@ctest --preset asan -j $(JOBS)

# The whole suite, in the plain build and again under the sanitizers.
test: test-dev test-asan

# The phone's processor: cross-build for arm64 and run the whole suite under qemu (slow; not in
# `make test`). Installs the cross compiler, qemu and the arm64 libraries the first time.
test-arm64:
	@QUILLORY_ARM64=1 scripts/install-deps.sh
	@cmake --preset arm64 >/dev/null
	@cmake --build --preset arm64 -j $(JOBS)
	@ctest --preset arm64 -j $(JOBS)

bench: build-release
	@scripts/bench.sh build/release

# The distribution's default clang and its matching runtime (libFuzzer and the sanitizers).
fuzz: deps
	@QUILLORY_EXTRA_PACKAGES="clang libclang-rt-dev" scripts/install-deps.sh
	@scripts/fuzz.sh

# Every level rule on the shipped levels, then their figures: answers by length, two-letter and
# repeated answers, shapes per category, and the refused words each wheel can spell.
levelcheck: build-dev
	@build/dev/tools/levelcheck/levelcheck --db build/dev/assets/ab.db --lists content/dictionary \
	  --kinds tools/levelgen/answer-kinds.txt --scowl /usr/share/dict/scowl --report content/levels/*.json

clean:
	rm -rf build
