#!/usr/bin/env bash
# Installs the Debian packages frostpop needs, only those that are missing.
# Used by ./play and ./test; runs apt-get through sudo when not root.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  libbox2d-dev libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev libgif-dev
  libcairo2-dev libpango1.0-dev libpugixml-dev libcurl4-openssl-dev nlohmann-json3-dev
  fonts-dejavu-core fonts-wqy-microhei
  fluidsynth timgm6mb-soundfont
  libgtest-dev libgmock-dev libbenchmark-dev
)
# Tools for looking at the game and listening to it (tests use sox and the harness only; the
# scripts in scripts/dev use Python's numpy and PIL), and clang's libFuzzer for the fuzz targets
# (docs/fuzzing.md).
if [ "${FROSTPOP_DEV_TOOLS:-1}" = 1 ]; then
  PACKAGES+=(sox xvfb xdotool imagemagick python3-numpy python3-pil clang libclang-rt-14-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "frostpop: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
