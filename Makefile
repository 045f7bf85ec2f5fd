# The two everyday commands: `make play` and `make test`. Both install what the
# build needs first (scripts/setup), then configure and build with all cores.
JOBS ?= $(shell nproc)
WERROR := $(if $(CI),-DGLOWWOOD_WERROR=ON,)

.PHONY: play test build release asan bench check clean

play: release
	@scripts/play build/release/glowwood

test:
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

clean:
	rm -rf build
