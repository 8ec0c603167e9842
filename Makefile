# make run  : install what is missing, build an optimised talvo and start it
# make test : install what is missing, build with sanitizers and run every test
# make bench: build the benchmarks (Google Benchmark) in build/bench
# make fuzz : build the fuzzing harnesses with clang and run each for
#             FUZZ_TIME seconds (default 60)
JOBS ?= $(shell nproc)

# Ninja where it is installed, else Makefiles. A build folder keeps the
# generator it was made with. Expanded only when a recipe runs, that is
# after deps has installed what is missing.
generator = $(if $(wildcard $(1)/CMakeCache.txt),,$(if $(shell command -v ninja),-G Ninja))

.PHONY: deps build run test bench fuzz clean
FUZZ_TIME ?= 60

deps:
	@.ci/install-packages

build: deps
	cmake -S . -B build/release $(call generator,build/release) -DCMAKE_BUILD_TYPE=Release -DTALVO_TESTS=OFF
	cmake --build build/release -j $(JOBS)

run: build
	@if [ -x build/release/src/main/talvo ]; then ./build/release/src/main/talvo $(ARGS); \
	else echo "The talvo program is not part of this build yet."; fi

test: deps
	cmake -S . -B build/test $(call generator,build/test) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVO_SANITIZE=ON -DTALVO_TESTS=ON
	cmake --build build/test -j $(JOBS)
	cd build/test && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B build/bench $(call generator,build/bench) -DCMAKE_BUILD_TYPE=Release -DTALVO_TESTS=OFF -DTALVO_BENCHMARKS=ON
	cmake --build build/bench -j $(JOBS)

fuzz: deps
	@.ci/install-packages .ci/fuzz-packages.txt
	CC=clang CXX=clang++ cmake -S . -B build/fuzz $(call generator,build/fuzz) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTALVO_TESTS=OFF -DTALVO_FUZZ=ON
	cmake --build build/fuzz -j $(JOBS)
	fuzz/run_fuzzers.sh build/fuzz $(FUZZ_TIME) $(JOBS)

clean:
	rm -rf build
