# SPDX-License-Identifier: GPL-3.0-or-later
# The two commands of the README: `make run` and `make test`. Everything else is a step of theirs.
.PHONY: all deps build run package check test test-dev test-asan test-fuzz test-install fuzz fuzz-build fuzz-coverage bench bench-startup clean asan-build test-asan-run test-fuzz-run

JOBS ?= $(shell nproc)
# How long `make fuzz` runs the engine fuzzer; `make test` gives it 20 seconds.
FUZZ_SECONDS ?= 60

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)

# Only the window, not the test suite: a first `make run` on a fresh machine stays short.
run: deps
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS) --target listoran
	@bash scripts/run.sh build/dev

# Every test once: the whole ctest suite under AddressSanitizer and UndefinedBehaviorSanitizer (the
# asan build), the engine fuzzer for 20 seconds, and the Debian package built, installed, used and
# purged. The package build leaves out the tests it would run, which the asan build has just run.
# The two builds of the tests come first; then the suite, the fuzzer and the package run side by
# side, each target's output shown whole when it ends. The suite leaves about a core idle while
# its programs start and its windows wait, which the fuzzer and the package build take: the
# package is compiled at the lowest priority, so that it slows no test that times the program.
test: deps
	@$(MAKE) --no-print-directory fuzz-build asan-build
	@$(MAKE) --no-print-directory -j3 --output-sync=target test-asan-run test-fuzz-run test-install \
	  DEB_BUILD_OPTIONS='nocheck $(DEB_BUILD_OPTIONS)' PACKAGE_NICE='nice -n 19'

# The fast layers alone: the engine, the sheets and the command line, without a display, a print
# server or root. A minute at most after a build; run it after every change.
CHECK_TARGETS = listoran_engine_core_tests listoran_engine_tests listoran_sheets_tests listoran_cli_tests listoran_layout_tests
check:
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS) --target $(CHECK_TARGETS)
	ctest --preset dev -j $(JOBS) -L '^(engine|sheets|cli)$$'

# The whole suite on the developer build; `make test` runs it on the asan build instead.
test-dev:
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)
	ctest --preset dev -j $(JOBS)

test-asan: asan-build test-asan-run

asan-build:
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)

test-asan-run:
	ctest --preset asan -j $(JOBS)

# The package installed on this machine, used and purged (as root; skipped otherwise).
test-install: package
	@bash tests/support/own_home.sh bash tests/install/installed_package.sh build/$(DEB_NAME).deb; \
	  status=$$?; \
	  [ $$status -eq 0 ] || [ $$status -eq 77 ]

test-fuzz: fuzz-build test-fuzz-run

test-fuzz-run:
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

# The Debian package, built by debian/rules in a folder of its own, with what it makes (the .deb,
# its -dbgsym companion, .buildinfo and .changes) collected in build/ instead of the parent folder.
# Its build runs the engine, sheets and command-line tests unless DEB_BUILD_OPTIONS has nocheck;
# PACKAGE_NICE may lower its priority. dpkg-buildpackage sets the package's own -j: the make
# flags of `make test`'s parallel run would only make debian/rules warn about their jobserver.
DEB_NAME = $(shell dpkg-parsechangelog -S Source)_$(shell dpkg-parsechangelog -S Version)_$(shell dpkg-architecture -q DEB_HOST_ARCH)
package: deps
	mkdir -p build
	MAKEFLAGS= MFLAGS= DEB_BUILD_OPTIONS='$(strip $(DEB_BUILD_OPTIONS))' \
	  LISTORAN_DEB_DIR=$(CURDIR)/build $(PACKAGE_NICE) dpkg-buildpackage -us -uc -b -j$(JOBS) \
	  --buildinfo-option=-ubuild --buildinfo-file=build/$(DEB_NAME).buildinfo \
	  --changes-option=-ubuild --changes-file=build/$(DEB_NAME).changes

bench: deps
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	@for b in build/bench/bench/listoran-bench-*; do [ -f "$$b" ] && [ -x "$$b" ] || continue; echo "== $$b"; "$$b"; done

# Start-up and peak memory of the window against a floor Qt program, on a private Xvfb.
bench-startup: deps
	@bash bench/startup.sh

clean:
	rm -rf build
	if [ -x /usr/bin/dh ]; then debian/rules clean; fi
