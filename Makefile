# Every target installs what is missing first, then builds under build/.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test asan bench fuzz deps build decode format clean

deps:
	./scripts/install-deps.sh

build: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

run: build
	./build/release/ui/orvanta

test: build
	ctest --preset release -j $(JOBS)

asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: deps
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	./bench/run.sh build/bench

# FUZZ_SECONDS per target (10 minutes unless told)
FUZZ_SECONDS ?= 600
fuzz: deps
	./scripts/run-fuzz.sh $(FUZZ_SECONDS)

decode: build
	./build/release/cli/orvanta-decode samples/beacons.txt

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
