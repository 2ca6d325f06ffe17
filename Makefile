# Entry points: `make run` and `make test` first install what their purpose
# needs (scripts/dev/deps.sh run or test), then configure, build, and open the
# window or run the suite headless. `make build` installs nothing.
BUILD      ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_ARGS ?=
# Whether the configured build holds the test suite. `make run` and `make
# package` need no GoogleTest: they leave the tests out of a new build folder
# and keep them in one that `make test` configured with them.
TESTS      ?= ON
# The suite's cases run side by side, one a processor: each is a process of
# its own on Qt's offscreen platform, and none shares a display, a file or a
# bus name with another (the system tests, which do, are not in make test).
TEST_JOBS  ?= $(shell nproc 2>/dev/null || echo 1)
TESTS_GARDES = $(if $(filter ON,$(shell sed -n 's/^SOLMARIN_TESTS:BOOL=//p' $(BUILD)/CMakeCache.txt 2>/dev/null)),ON,OFF)

.PHONY: all deps deps-run deps-test deps-package deps-systeme deps-check configure build run test bench clean

all: build

deps-run deps-test deps-package deps-systeme deps-check: deps-%:
	@bash scripts/dev/deps.sh $*

# Everything the gate needs, as before the purposes were split.
deps: deps-check

configure:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DSOLMARIN_TESTS=$(TESTS) $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD)

run: deps-run
	$(MAKE) --no-print-directory build TESTS=$(TESTS_GARDES)
	./$(BUILD)/solmarin

test: deps-test
	$(MAKE) --no-print-directory build
	cd $(BUILD) && ctest --no-tests=error --output-on-failure -j$(TEST_JOBS) -LE '^system$$'

# The full gate (scripts/gate/check.sh lists its steps): the suite, the suite
# again under ASan, UBSan and LSan, each fuzzer for FUZZ_SECONDS (60 by
# default), the package, the desktops (fonts, palettes, scales), the system
# tests on X, Wayland, AT-SPI and Orca, format, layering, the scripts' checks,
# the analysers, and the release roots.
.PHONY: check
check: deps-check
	BUILD=$(BUILD) bash scripts/gate/check.sh

# The Debian package, $(BUILD)/solmarin_VERSION_ARCH.deb, with its dependencies
# computed from the program by dpkg-shlibdeps.
.PHONY: package
package: deps-package
	$(MAKE) --no-print-directory build TESTS=$(TESTS_GARDES)
	cmake --build $(BUILD) --target package

bench:
	@bash scripts/dev/deps.sh bench
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSOLMARIN_BENCH=ON -DSOLMARIN_TESTS=OFF -DSOLMARIN_GUI=ON
	cmake --build build-bench
	@for b in build-bench/bench/bench_*; do [ -x "$$b" ] && "$$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true || exit 1; done

clean:
	rm -rf $(BUILD) build-bench
