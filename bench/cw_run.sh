#!/usr/bin/env bash
# Morse decoding: quality per channel condition and SNR beside multimon-ng
# (docs/benchmark-matrix.md), speed, audio without frames, and peak memory on
# an 8-minute and a 64-minute stream. Used by run.sh; arguments after the
# build folder go to cw_bench (--rows, --snr, --frames, --seed).
set -euo pipefail
build=${1:-build/bench}
shift || true
data="$build/bench-data"
mkdir -p "$data"
bench="$build/bench/cw_bench"
multimon=$(command -v multimon-ng || echo none)

echo "== Morse decoding (a matrix of channel conditions; see docs/benchmark-matrix.md)"
"$bench" --work "$data" --multimon "$multimon" "$@"

pass="$data/cw-pass.s16"
[ -s "$pass" ] || "$bench" --write-pass 0 > "$pass"
echo -n "one pass ($(($(stat -c %s "$pass") / 16000)) s): "
"$bench" --stream 8000 < "$pass"
echo -n "eight passes in a row: "
for _ in 1 2 3 4 5 6 7 8; do cat "$pass"; done | "$bench" --stream 8000
