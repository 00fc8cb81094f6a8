# Every target installs what is missing first (scripts/install-deps.sh), then
# builds under build/<preset>.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# No "Entering directory" lines: `make decode` writes only the CSV.
MAKEFLAGS += --no-print-directory

.PHONY: run test asan bench fuzz decode package package-check windows-check format clean

# Only the window and what it needs: no tests.
run:
	./scripts/install-deps.sh
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target orvanta
	./build/release/ui/orvanta

test:
	./scripts/install-deps.sh --test
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	ctest --preset release -j $(JOBS)

asan:
	./scripts/install-deps.sh --test
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench:
	./scripts/install-deps.sh --test --bench
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	./bench/run.sh build/bench

# FUZZ_SECONDS per target (10 minutes unless told)
FUZZ_SECONDS ?= 600
fuzz:
	./scripts/install-deps.sh --test
	./scripts/run-fuzz.sh $(FUZZ_SECONDS)

# The sample log as CSV on standard output; everything else goes to stderr.
decode:
	@./scripts/install-deps.sh
	@cmake --preset release >&2
	@cmake --build --preset release -j $(JOBS) --target orvanta-decode >&2
	@./build/release/cli/orvanta-decode samples/beacons.txt

# build/package/orvanta_<version>_<arch>.deb and the portable .tar.gz.
package:
	./scripts/install-deps.sh --package
	cmake --preset package
	cmake --build --preset package -j $(JOBS)
	cd build/package && cpack

# Validates the packages' files, installs the .deb, runs the installed
# programs and removes it again (root or sudo).
package-check: package
	./scripts/check-package.sh build/package

# The portable core cross-built with mingw-w64, its tests run under Wine.
windows-check:
	./scripts/install-deps.sh --windows
	./scripts/windows-check.sh

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
