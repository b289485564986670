# The front door. `make play` builds and starts the game; `make test` builds and runs every test.
# Both install missing Debian packages first (as root or with sudo). `make package` builds the Debian package,
# `make screenshots` renders the README's pictures. `make web` builds the browser build, `make web-serve`
# serves it on this machine, `make web-test` plays it in headless Chromium.
BUILD_DIR ?= build/default
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
GAME := $(BUILD_DIR)/src/app/quillane

.PHONY: all deps configure build play test demo package screenshots clean format sanitize tsan fuzz
.PHONY: web web-deps web-serve web-test

all: build

deps:
	@scripts/install-deps.sh

$(BUILD_DIR)/CMakeCache.txt:
	cmake --preset default -DQUILLANE_WERROR=$(if $(CI),ON,OFF) $(CMAKE_FLAGS)

configure: deps $(BUILD_DIR)/CMakeCache.txt

build: configure
	cmake --build $(BUILD_DIR) -j$(JOBS)

play: build
	@if $(GAME) --can-open-window >/dev/null 2>&1; then \
	  $(GAME); \
	else \
	  echo "No display to open a window on: running the headless demo instead."; \
	  $(GAME) --headless --demo; \
	fi

demo: build
	$(GAME) --headless --demo

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j$(JOBS)

package: build
	cmake --build $(BUILD_DIR) --target package
	@ls $(BUILD_DIR)/quillane_*.deb

screenshots: build
	scripts/make-screenshots.sh $(GAME) docs/screenshots

# Sanitizer builds, each in its own folder. Every report halts the program that made it, so a test or a run
# with one fails. Reports that come from the system's GL and audio drivers are suppressed by the files in
# tests/sanitizers/, each entry with its reason; the game's own code has none. keep_loaded.so keeps the
# libraries that a driver unloads mapped until the end, so that a report at exit names its library.
SAN_SUPP := $(CURDIR)/tests/sanitizers
KEEP_LOADED := build/asan/keep_loaded.so
# The preload comes before the sanitizer's runtime, which is allowed to load second (verify_asan_link_order=0);
# the programs the tests start that are not built with it (the shell, packaging tools) only get the shim.
# A sanitized game starts about three times slower: the kill test's kills may come up to 3.6 s after a start,
# so that its rounds still reach play and the shop before the kill.
ASAN_ENV := LD_PRELOAD=$(CURDIR)/$(KEEP_LOADED) QUILLANE_KILL_MAX_MS=3600 \
  ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:check_initialization_order=1:detect_stack_use_after_return=1:verify_asan_link_order=0 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  LSAN_OPTIONS=suppressions=$(SAN_SUPP)/lsan.supp
TSAN_ENV := TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$(SAN_SUPP)/tsan.supp
WERROR := -DQUILLANE_WERROR=$(if $(CI),ON,OFF)
ASAN_GAME := build/asan/src/app/quillane
AUTOPLAY_DIR := build/asan/autoplay

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer, then two minutes of headless autoplay
# and one minute of rendered autoplay, each on a store of its own.
sanitize: deps
	cmake --preset asan $(WERROR) $(CMAKE_FLAGS)
	cmake --build build/asan -j$(JOBS)
	cc -shared -fPIC -O2 -o $(KEEP_LOADED) tests/sanitizers/keep_loaded.c
	$(ASAN_ENV) ctest --test-dir build/asan --output-on-failure -j$(JOBS)
	rm -rf $(AUTOPLAY_DIR) && mkdir -p $(AUTOPLAY_DIR)
	$(ASAN_ENV) $(ASAN_GAME) --headless --autoplay --seed 16 --seconds 120 --prefs $(AUTOPLAY_DIR)/headless.sqlite
	$(ASAN_ENV) $(ASAN_GAME) --headless --render --autoplay --seed 17 --seconds 60 --prefs $(AUTOPLAY_DIR)/render.sqlite

# The tests that start threads (asset workers, audio, the house ad network), under ThreadSanitizer.
TSAN_TARGETS := audio_test sound_assets_test ads_test game_test
tsan: deps
	cmake --preset tsan $(WERROR) $(CMAKE_FLAGS)
	cmake --build build/tsan -j$(JOBS) --target $(TSAN_TARGETS)
	$(TSAN_ENV) ctest --test-dir build/tsan --output-on-failure -j$(JOBS) -L threads

# libFuzzer targets for every reader of outside bytes, built with clang; each runs FUZZ_SECONDS. Inputs that
# crash are kept in build/fuzz/found/<target>/: copy each into tests/fuzz/corpus/<target>/, where the normal
# suite replays it.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?= json scene settings scenario png prefs
fuzz: deps
	cmake --preset fuzz $(CMAKE_FLAGS)
	cmake --build build/fuzz -j$(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@for t in $(FUZZ_TARGETS); do \
	  tests/fuzz/run_fuzzer.sh build/fuzz/tests/fuzz/fuzz_$$t $$t $(FUZZ_SECONDS) || exit 1; \
	done

# The browser build (its own preset and folder; the desktop build and `make test` need none of it).
WEB_DIR := build/web
WEB_DEPS := build/web-deps
WEB_PORT ?= 8080
# emcc finds its JavaScript helpers among Debian's node modules, whatever node comes first on PATH.
web-deps web web-serve web-test: export NODE_PATH := /usr/share/nodejs

web-deps: deps
	@scripts/install-deps.sh --web
	JOBS=$(JOBS) scripts/web-deps.sh $(WEB_DEPS)

$(WEB_DIR)/CMakeCache.txt:
	cmake --preset web -DQUILLANE_WERROR=$(if $(CI),ON,OFF)

web: web-deps $(WEB_DIR)/CMakeCache.txt
	cmake --build $(WEB_DIR) --target quillane -j$(JOBS)
	@echo "The browser build is in $(WEB_DIR)/site: make web-serve serves it on http://127.0.0.1:$(WEB_PORT)/"

web-serve: web
	node web/serve.js $(WEB_DIR)/site $(WEB_PORT)

web/test/node_modules: web/test/package.json web/test/package-lock.json
	cd web/test && npm ci --no-audit --no-fund
	@touch $@

web-test: web web/test/node_modules
	node web/test/play.js $(WEB_DIR)/site $(WEB_DIR)/test-shots

format:
	find src tests bench tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR)
