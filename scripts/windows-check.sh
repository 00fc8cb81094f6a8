#!/usr/bin/env bash
# The Windows check: the portable core (decoder, batch decoder, the cw signal
# chain) and its tests cross-built with mingw-w64 (preset "windows",
# GoogleTest built from /usr/src/googletest), every test program run under
# Wine, and orvanta-decode.exe run on the sample log against the golden
# outputs, so that its Windows file and stream handling is covered too.
# Not covered: the Qt window and output library, cw's audio input (no mingw
# builds of libsoxr or libsndfile in Debian), the tests that start processes.
set -euo pipefail

cd "$(dirname "$0")/.."
build=build/windows # the folder of the windows preset

cmake --preset windows
cmake --build --preset windows -j "$(nproc 2>/dev/null || echo 2)"

wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
# A Wine prefix of the build's own; no Mono or Gecko download is offered.
export WINEPREFIX="$PWD/$build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
"$wine" wineboot --init >/dev/null 2>&1 || true
# One server for the whole run: by default it quits a few seconds after its
# last client, and a program started in that moment loses its connection
# ("wine client error ... Connection reset by peer").
"$wineserver" -w
"$wineserver" -p
trap '"$wineserver" -k 2>/dev/null || true' EXIT

# Runs a test program; Wine itself failing (no GoogleTest verdict printed) is
# retried once, a test failing is not.
run_tests() {
  local program=$1 attempt
  # A file, not a pipe: Wine's background services inherit the descriptor
  # and would hold a pipe open.
  local output="$build/test-output.txt"
  for attempt in 1 2; do
    if "$wine" "$program" --gtest_brief=1 >"$output" 2>&1; then
      cat "$output"
      return 0
    fi
    cat "$output"
    if grep -q -e '^\[  PASSED  \]' -e '^\[  FAILED  \]' "$output"; then
      return 1
    fi
    [ "$attempt" -eq 1 ] && echo "Wine stopped before the tests ended; once more" >&2
  done
  return 1
}

failed=0
mapfile -t tests < <(find "$build/tests" -name '*_tests.exe' | sort)
[ ${#tests[@]} -gt 0 ] || {
  echo "no test programs were built" >&2
  exit 1
}
for program in "${tests[@]}"; do
  echo "== $program"
  if ! run_tests "$program"; then
    failed=1
  fi
done

echo "== orvanta-decode.exe on samples/beacons.txt"
decode="$PWD/$build/cli/orvanta-decode.exe"
golden="$PWD/tests/cli/golden"
check_output() {
  local name=$1
  shift
  if (cd samples && "$wine" "$decode" "$@") | cmp -s - "$golden/$name"; then
    echo "$name: same bytes as on Linux"
  else
    echo "$name: differs from the golden output" >&2
    failed=1
  fi
}
check_output beacons.csv beacons.txt
check_output beacons-display.csv --display beacons.txt
check_output beacons.jsonl --format jsonl - <samples/beacons.txt
check_output beacons-display.jsonl --format jsonl --display beacons.txt
status=0
"$wine" "$decode" no-such-file.txt >/dev/null 2>&1 || status=$?
if [ "$status" -ne 1 ]; then
  echo "a missing file ended with $status, not 1" >&2
  failed=1
fi

if [ "$failed" -ne 0 ]; then
  echo "windows-check: FAILED" >&2
  exit 1
fi
echo "windows-check: every test passed under Wine"
