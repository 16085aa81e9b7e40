# Quillory: the two commands a new machine needs are `make play` and `make test`.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
GAME  = build/release/src/quillory
.PHONY: deps deps-web play test test-dev test-asan test-arm64 bench fuzz build-dev build-asan build-release levelcheck clean \
        web play-web test-web bench-web web-tests-deps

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

# The whole suite, in the plain build and again under the sanitizers, then the site in a browser.
test: test-dev test-asan test-web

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

# Every level rule on the shipped levels and the day's puzzles, then their figures: answers by
# length, two-letter and repeated answers, shapes per category, the refused words each wheel can
# spell, and the day's dates, new answers and week.
levelcheck: build-dev
	@build/dev/tools/levelcheck/levelcheck --db build/dev/assets/ab.db --lists content/dictionary \
	  --kinds tools/levelgen/answer-kinds.txt --review tools/levelgen/daily-review.txt \
	  --scowl /usr/share/dict/scowl --report content/levels/*.json

# The game in a browser: build/web/site is the whole site (page, .js, .wasm, data, manifest,
# service worker, icons). The libraries are built once into build/web-libs; later runs rebuild
# only the game.
deps-web:
	@QUILLORY_WEB=1 scripts/install-deps.sh

web: deps-web
	@JOBS=$(JOBS) scripts/web.sh

# Serves the site on this machine (PORT=8080 by default; HOST=0.0.0.0 for a phone on the network).
play-web: web
	@scripts/play-web.sh build/web/site

web-tests-deps:
	@cd tests/web && { [ -d node_modules/puppeteer-core ] && [ node_modules/.package-lock.json -nt package-lock.json ]; } \
	  || npm ci --no-audit --no-fund --loglevel=error

# The site in headless Chromium at a phone's shape and a desktop's.
test-web: web web-tests-deps
	@cd tests/web && node --test --test-concurrency=1 site.test.mjs

# The site's size, its start, its processor time at rest and during a drag (beside the desktop
# build's), its memory, and a drag's frame against a bare SDL2 program's page in the same browser.
bench-web: web web-tests-deps build-release
	@JOBS=$(JOBS) scripts/web-bench.sh
	@cd tests/web && node bench.mjs --desktop ../../$(GAME)

clean:
	rm -rf build
