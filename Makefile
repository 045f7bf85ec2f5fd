# The two everyday commands: `make play` and `make test`. Both install what the
# build needs first (scripts/setup), then configure and build with all cores.
JOBS ?= $(shell nproc)
WERROR := $(if $(CI),-DGLOWWOOD_WERROR=ON,)
# Under CI the dev build keeps line tables only (-g1): backtraces and the
# sanitizers still name files and lines, and a cold build on two cores is about
# a quarter shorter than with full debug info. Developers' dev builds keep -g.
CI_DEBUG := $(if $(CI),'-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG' '-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG',)

.PHONY: play test test-dev build release asan bench fuzz check clean window-check deb deb-check web web-tools web-test web-e2e web-serve web-bench

play: release
	@scripts/play build/release/glowwood

# Every test: the dev build's suite and checks, the Debian package made from
# that build (installed and played), then everything again under the
# sanitizers, each fuzz target for half a minute (the same clang build), and the
# browser build (its tests under Node and the game in headless Chromium).
# `make test-dev` is the first part alone, the everyday loop.
# The browser build's libraries (scripts/web-setup: mostly their configure
# checks, one emcc call after another on one core) are prepared in the
# background meanwhile, into build/web-setup.log, which is shown when they are
# waited for.
test:
	@scripts/setup
	@mkdir -p build; \
	 scripts/web-setup >build/web-setup.log 2>&1 & web_setup=$$!; \
	 trap 'kill $$web_setup 2>/dev/null' EXIT; \
	 $(MAKE) --no-print-directory test-dev && \
	 $(MAKE) --no-print-directory deb-check && \
	 $(MAKE) --no-print-directory asan && \
	 $(MAKE) --no-print-directory fuzz SECONDS=30 || exit 1; \
	 wait $$web_setup; rc=$$?; cat build/web-setup.log >&2; \
	 [ $$rc -eq 0 ] || { echo "make test: scripts/web-setup failed (build/web-setup.log)" >&2; exit 1; }; \
	 trap - EXIT; \
	 $(MAKE) --no-print-directory web-test web-e2e

test-dev:
	@scripts/setup
	cmake --preset dev $(WERROR) $(CI_DEBUG) >/dev/null
	cmake --build --preset dev -j $(JOBS)
	ctest --preset dev -j $(JOBS)
	build/dev/glowwood check assets
	build/dev/glowwood check --layout
	build/dev/glowwood run --headless --scene Sandbox --frames 120 >/dev/null
	SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy build/dev/glowwood run --scene Sandbox --frames 30 --screenshot build/dev/window-smoke.png
	GLOWWOOD_WINDOW_RENDERER=sdl SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy build/dev/glowwood run --scene Sandbox --frames 30 --screenshot build/dev/window-smoke-sdl.png
	build/dev/glowwood verify --coverage
	@scripts/bench-smoke build/dev

# The game in a real window on a virtual X screen, played with real key and
# mouse events (scripts/window-check; not part of `make test`: it runs in real
# time, one window at a time).
window-check:
	@scripts/setup
	cmake --preset dev $(WERROR) $(CI_DEBUG) >/dev/null
	cmake --build --preset dev -j $(JOBS) --target glowwood
	scripts/window-check build/dev/glowwood

release:
	@scripts/setup
	@scripts/box2d-native
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

build:
	@scripts/setup
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS)

# The Debian package for people: an optimised build, packaged by CPack into
# build/release/package/ (docs/install.md).
deb: release
	cd build/release && cpack -B package

# The package made from the dev build (a build CI has already made), checked
# unpacked in a folder of its own and, under CI as root, installed with dpkg,
# played from the installed path and removed (scripts/deb-check).
deb-check:
	@scripts/setup
	cd build/dev && cpack -B package >/dev/null
	scripts/deb-check build/dev/package/glowwood_*.deb

# Everything under AddressSanitizer and UndefinedBehaviorSanitizer: the tests,
# every solution replay and a short soak of every scene (docs/reliability.md).
# The build is clang's, with the fuzzers' coverage hooks, so that `make fuzz`
# runs on the same libraries.
SOAK_SECONDS ?= 20
asan:
	@scripts/setup
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)
	build/asan/glowwood verify
	build/asan/glowwood soak --seconds $(SOAK_SECONDS)

bench: release
	bench/run

# Every fuzz target for SECONDS seconds (scripts/fuzz; docs/reliability.md).
SECONDS ?= 60
fuzz:
	@scripts/setup
	scripts/fuzz $(SECONDS)

clean:
	rm -rf build

# The browser build (docs/web.md). scripts/web-setup installs Emscripten and
# Chromium and builds the libraries for WebAssembly once, cached outside the repo.
# Where the dev build is there, its sound and icon generators serve the browser
# build too (brought up to date first), so that it makes no native copy of its own.
HOST_TOOLS = $(if $(wildcard build/dev/build.ninja),-DGLOWWOOD_HOST_TOOLS=$(CURDIR)/build/dev/tools,)
web-tools:
	$(if $(HOST_TOOLS),cmake --build --preset dev -j $(JOBS) --target glowwood-sfxgen glowwood-icon,)

web: web-tools
	@scripts/web-setup
	cmake --preset web $(HOST_TOOLS) >/dev/null
	cmake --build --preset web -j $(JOBS) --target glowwood web_data web_page

# The engine's tests built for WebAssembly and run under Node.
web-test: web-tools
	@scripts/web-setup
	cmake --preset web $(HOST_TOOLS) >/dev/null
	cmake --build --preset web -j $(JOBS)
	ctest --preset web -j $(JOBS)

# The game played in headless Chromium: the start screen, the first page's
# solution, a reload.
web-e2e: web
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error
	cd tests/web && node --test serve.test.mjs e2e.test.mjs

# The page on http://127.0.0.1:8080/ for a person (PORT=... to change).
web-serve: web
	node web/serve.mjs $(or $(PORT),8080)

# The physics benchmark under Node, beside the native one (docs/performance.md).
web-bench: release web-tools
	@GLOWWOOD_WEB_BENCH=1 scripts/web-setup
	cmake --preset web $(HOST_TOOLS) >/dev/null
	cmake --build --preset web -j $(JOBS) --target bench_physics
	scripts/web-bench
