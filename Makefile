# The two everyday commands: `make play` and `make test`. Both install what the
# build needs first (scripts/setup), then configure and build with all cores.
JOBS ?= $(shell nproc)
WERROR := $(if $(CI),-DGLOWWOOD_WERROR=ON,)

.PHONY: play test test-dev build release asan bench fuzz check clean web web-test web-e2e web-serve web-bench

play: release
	@scripts/play build/release/glowwood

# Every test: the dev build's suite and checks, then everything again under the
# sanitizers, each fuzz target for a minute, and the browser build (its tests
# under Node and the game in headless Chromium). `make test-dev` is the first
# part alone, the everyday loop.
test:
	@scripts/setup
	@$(MAKE) --no-print-directory test-dev
	@$(MAKE) --no-print-directory asan
	@$(MAKE) --no-print-directory fuzz SECONDS=60
	@$(MAKE) --no-print-directory web-test web-e2e

test-dev:
	@scripts/setup
	cmake --preset dev $(WERROR) >/dev/null
	cmake --build --preset dev -j $(JOBS)
	ctest --preset dev -j $(JOBS)
	build/dev/glowwood check assets
	build/dev/glowwood run --headless --scene Sandbox --frames 120 >/dev/null
	SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy build/dev/glowwood run --scene Sandbox --frames 30 --screenshot build/dev/window-smoke.png
	GLOWWOOD_WINDOW_RENDERER=sdl SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy build/dev/glowwood run --scene Sandbox --frames 30 --screenshot build/dev/window-smoke-sdl.png
	build/dev/glowwood verify
	@scripts/bench-smoke build/dev

release:
	@scripts/setup
	@scripts/box2d-native
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

build:
	@scripts/setup
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS)

# Everything under AddressSanitizer and UndefinedBehaviorSanitizer: the tests,
# every solution replay and a short soak of every scene (docs/reliability.md).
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
web:
	@scripts/web-setup
	cmake --preset web >/dev/null
	cmake --build --preset web -j $(JOBS) --target glowwood web_data

# The engine's tests built for WebAssembly and run under Node.
web-test:
	@scripts/web-setup
	cmake --preset web >/dev/null
	cmake --build --preset web -j $(JOBS)
	ctest --preset web -j $(JOBS)

# The game played in headless Chromium: the start screen, the first page's
# solution, a reload.
web-e2e: web
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error
	cd tests/web && node --test e2e.test.mjs

# The page on http://127.0.0.1:8080/ for a person (PORT=... to change).
web-serve: web
	node web/serve.mjs $(or $(PORT),8080)

# The physics benchmark under Node, beside the native one (docs/performance.md).
web-bench: release
	@scripts/web-setup
	cmake --preset web >/dev/null
	cmake --build --preset web -j $(JOBS) --target bench_physics
	scripts/web-bench
