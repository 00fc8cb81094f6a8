#!/usr/bin/env bash
# Runs every benchmark against a release build folder and prints the figures.
# Inputs are generated here, deterministically, into <build>/bench-data.
set -euo pipefail
build=${1:-build/bench}
data="$build/bench-data"
mkdir -p "$data"

echo "== machine"
echo "$(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"

echo "== ParseTelemetryText, 100 frames"
"$build/bench/parse_bench" --benchmark_format=console

if [ -x "$build/bench/window_bench" ]; then
  echo "== keystroke path and start-up (real window, offscreen)"
  QT_QPA_PLATFORM=offscreen "$build/bench/window_bench"
fi

echo "== orvanta-decode"
decode="$build/cli/orvanta-decode"
frames=1000000
log="$data/log-1m.txt"
big="$data/log-10m.txt"
[ -s "$log" ] || "$build/bench/make_log" $frames > "$log"
[ -s "$big" ] || "$build/bench/make_log" $((frames * 10)) > "$big"
mb=$(awk -v b="$(stat -c %s "$log")" 'BEGIN { printf "%.1f", b / 1e6 }')
for format in csv jsonl; do
  times=()
  for _ in 1 2 3 4 5; do
    start=$(date +%s.%N)
    "$decode" --format "$format" "$log" > /dev/null
    end=$(date +%s.%N)
    times+=("$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f", e - s }')")
  done
  sorted=$(printf '%s\n' "${times[@]}" | sort -n)
  median=$(echo "$sorted" | sed -n 3p)
  low=$(echo "$sorted" | head -1)
  high=$(echo "$sorted" | tail -1)
  awk -v f="$format" -v n=$frames -v m="$median" -v lo="$low" -v hi="$high" -v mb="$mb" 'BEGIN {
    printf "%-5s %d frames (%s MB): median %.3f s (%.3f..%.3f) = %.0f frames/s, %.0f MB/s\n",
           f, n, mb, m, lo, hi, n / m, mb / m }'
done
for file in "$log" "$big"; do
  peak=$(/usr/bin/time -f '%M' "$decode" "$file" 2>&1 > /dev/null | tail -1)
  echo "peak memory on $(basename "$file") ($(stat -c %s "$file") bytes): ${peak} KB"
done
