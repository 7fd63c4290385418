# SPDX-License-Identifier: GPL-3.0-or-later
# The two commands of the README: `make run` and `make test`. Everything else is a step of theirs.
.PHONY: all deps build run package test test-dev test-asan test-fuzz fuzz fuzz-build fuzz-coverage bench bench-startup clean

JOBS ?= $(shell nproc)
# How long `make fuzz` runs the engine fuzzer; `make test` gives it 20 seconds.
FUZZ_SECONDS ?= 60

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)

run: build
	@bash scripts/run.sh build/dev

test: deps test-dev test-fuzz test-asan

test-dev:
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)
	ctest --preset dev -j $(JOBS)

test-asan:
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

test-fuzz: fuzz-build
	@bash fuzz/run.sh build/fuzz/fuzz/listoran-engine-fuzzer 20

fuzz: deps fuzz-build
	@bash fuzz/run.sh build/fuzz/fuzz/listoran-engine-fuzzer $(FUZZ_SECONDS)

fuzz-build:
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

# The engine's line coverage by the corpus that `make fuzz` grew (the seeds before the first
# run), from a coverage build of the fuzzer and llvm-cov. Not part of `make test`.
fuzz-coverage: deps
	cmake --preset fuzz-coverage
	cmake --build --preset fuzz-coverage -j $(JOBS)
	@if [ -d build/fuzz/corpus ]; then corpus=build/fuzz/corpus; else corpus=fuzz/corpus; fi; \
	  bash fuzz/coverage.sh build/fuzz-coverage/fuzz/listoran-engine-fuzzer "$$corpus"

# A Debian package of the release build, in build/release.
package: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	cd build/release && cpack

bench: deps
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	@for b in build/bench/bench/listoran-bench-*; do [ -f "$$b" ] && [ -x "$$b" ] || continue; echo "== $$b"; "$$b"; done

# Start-up and peak memory of the window against a floor Qt program, on a private Xvfb.
bench-startup: deps
	@bash bench/startup.sh

clean:
	rm -rf build
