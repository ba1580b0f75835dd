#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the data tools need.
# Does nothing when they are all present already.
set -euo pipefail
PACKAGES=(
  cmake make g++ pkg-config
  libexpat1-dev liblzma-dev libsdl2-dev libsdl2-image-dev libpng-dev zlib1g-dev libsndfile1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  libfreetype-dev fonts-dejavu-core
  xvfb xauth x11-apps x11-utils xfonts-base
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
