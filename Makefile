# Entry points: `make run` and `make test` install what is missing, configure,
# build, and then open the window or run the suite headless.
BUILD      ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_ARGS ?=

.PHONY: all deps configure build run test bench clean

all: build

deps:
	@bash scripts/deps.sh

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD)

run: build
	./$(BUILD)/solmarin

test: build
	cd $(BUILD) && ctest --output-on-failure

# The full gate: the suite, the suite again under ASan, UBSan and LSan, each
# fuzzer for FUZZ_SECONDS (60 by default), and the program on a real X server.
.PHONY: check
check: deps
	BUILD=$(BUILD) bash scripts/check.sh

# The Debian package, $(BUILD)/solmarin_VERSION_ARCH.deb, with its dependencies
# computed from the program by dpkg-shlibdeps.
.PHONY: package
package: build
	cmake --build $(BUILD) --target package

bench: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSOLMARIN_BENCH=ON -DSOLMARIN_TESTS=OFF -DSOLMARIN_GUI=ON
	cmake --build build-bench
	@for b in build-bench/bench/bench_*; do [ -x "$$b" ] && "$$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true || exit 1; done

clean:
	rm -rf $(BUILD) build-bench
