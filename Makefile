# The front door. `make play` builds and starts the game; `make test` builds and runs every test.
# Both install missing Debian packages first (as root or with sudo). `make package` builds the Debian package,
# `make screenshots` renders the README's pictures.
BUILD_DIR ?= build/default
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
GAME := $(BUILD_DIR)/src/app/quillane

.PHONY: all deps configure build play test demo package screenshots clean format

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

format:
	find src tests bench tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR)
