#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Orvanta need.
# Idempotent: when every package is present it does nothing at all.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libsndfile1-dev libsoxr-dev libkissfft-dev
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev
  libgtest-dev libbenchmark-dev
  xvfb xauth
  fonts-liberation2 fonts-dejavu-core
  locales time
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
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
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
