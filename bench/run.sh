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
# Wall time and CPU time (user + system) of each run: on a shared machine the
# CPU time is the steadier figure of the two.
for format in csv jsonl; do
  walls=()
  cpus=()
  for _ in 1 2 3 4 5; do
    /usr/bin/time -f '%e %U %S' -o "$data/time.txt" "$decode" --format "$format" "$log" > /dev/null
    read -r wall user system < "$data/time.txt"
    walls+=("$wall")
    cpus+=("$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')")
  done
  wall_sorted=$(printf '%s\n' "${walls[@]}" | sort -n)
  cpu_sorted=$(printf '%s\n' "${cpus[@]}" | sort -n)
  awk -v f="$format" -v n=$frames -v mb="$mb" \
      -v m="$(echo "$wall_sorted" | sed -n 3p)" -v lo="$(echo "$wall_sorted" | head -1)" \
      -v hi="$(echo "$wall_sorted" | tail -1)" -v c="$(echo "$cpu_sorted" | sed -n 3p)" \
      -v clo="$(echo "$cpu_sorted" | head -1)" -v chi="$(echo "$cpu_sorted" | tail -1)" 'BEGIN {
    printf "%-5s %d frames (%s MB): median %.2f s wall (%.2f..%.2f) = %.0f frames/s, %.0f MB/s; " \
           "CPU %.2f s (%.2f..%.2f) = %.0f frames/s\n", f, n, mb, m, lo, hi, n / m, mb / m, c, clo, chi, n / c }'
done
for file in "$log" "$big"; do
  peak=$(/usr/bin/time -f '%M' "$decode" "$file" 2>&1 > /dev/null | tail -1)
  echo "peak memory on $(basename "$file") ($(stat -c %s "$file") bytes): ${peak} KB"
done

"$(dirname "$0")/cw_run.sh" "$build"
