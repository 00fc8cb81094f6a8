#!/usr/bin/env bash
# Builds the libFuzzer targets (preset `fuzz`) and runs each for SECONDS
# (default 600) on a working copy of its committed seed corpus. A crash stops
# the script with the fuzzer's report and the reproducer file.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
# Leaks inside third-party libraries that the program cannot free.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
rm -rf build/fuzz/crashes
cmake --preset fuzz > /dev/null
cmake --build --preset fuzz -j "$(nproc)"

# The batch decoder's inputs are bounded: every length that matters to it (a
# frame of 122 characters of up to 4 bytes each, with its blanks) fits a few
# times over in 2 KiB, and its time per input grows with the input.
declare -A max_len=([fuzz_decode]=2048)

for target in fuzz_hex fuzz_parse fuzz_decode fuzz_config fuzz_audio fuzz_raw; do
  name=${target#fuzz_}
  limit=()
  if [[ -n ${max_len[$target]:-} ]]; then
    limit=(-max_len="${max_len[$target]}")
  fi
  work="build/fuzz/corpus-run/$name"
  mkdir -p "$work" "build/fuzz/crashes"
  echo "== $target for ${seconds}s"
  "build/fuzz/fuzz/$target" "${limit[@]}" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="build/fuzz/crashes/$name-" "$work" "fuzz/corpus/$name" 2>&1 |
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|Done|==[0-9]+==ERROR|SUMMARY)' || true
  if ls build/fuzz/crashes/"$name"-* > /dev/null 2>&1; then
    echo "$target found a fault: $(ls build/fuzz/crashes/"$name"-*)" >&2
    exit 1
  fi
done
