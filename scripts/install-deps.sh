#!/usr/bin/env bash
# Installs the Debian 12 packages Orvanta needs, and does nothing when they
# are all present.
#   install-deps.sh            building and running the programs (make run)
#   install-deps.sh --test     also the tests, benchmarks and fuzzing
#   install-deps.sh --package  also the packaging tools and their checks
#   install-deps.sh --bench    also multimon-ng and ebook2cw, for the Morse benchmark
#   install-deps.sh --windows  also the mingw-w64 cross build and Wine
# Options add up. Messages go to standard error, so that a command whose
# output is data (make decode) keeps its standard output clean.
set -euo pipefail

build_packages=(
  cmake g++ make pkg-config
  libsndfile1-dev libsoxr-dev libkissfft-dev
  qt6-base-dev qt6-charts-dev qt6-multimedia-dev libqt6opengl6-dev
  fonts-liberation2 fonts-dejavu-core
)
test_packages=(
  libgtest-dev libbenchmark-dev
  xvfb xauth
  pulseaudio pulseaudio-utils
  locales time
  clang libclang-rt-14-dev
)
package_packages=(
  help2man librsvg2-bin
  desktop-file-utils appstream man-db
  dpkg-dev fakeroot file lintian bash-completion
)
# The Morse benchmark compares with a known decoder on the same audio, and
# decodes frames keyed by an independent program.
bench_packages=(
  multimon-ng ebook2cw
)
windows_packages=(
  g++-mingw-w64-x86-64 wine64 googletest
)

packages=("${build_packages[@]}")
for option in "$@"; do
  case "$option" in
    --test) packages+=("${test_packages[@]}") ;;
    --package) packages+=("${package_packages[@]}") ;;
    --bench) packages+=("${bench_packages[@]}") ;;
    --windows) packages+=("${windows_packages[@]}") ;;
    *)
      echo "usage: $0 [--test] [--package] [--bench] [--windows]" >&2
      exit 2
      ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
elif command -v sudo >/dev/null 2>&1; then
  sudo_cmd=(sudo)
else
  echo "error: these packages are missing and neither root nor sudo is available:" >&2
  echo "  ${missing[*]}" >&2
  echo "Install them with: apt-get install ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q >&2
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
