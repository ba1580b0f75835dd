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
  locales
)
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
# A decimal-comma locale: tests check that saved numbers do not follow the locale.
have_comma_locale() { locale -a 2>/dev/null | grep -qiE '^de_DE\.utf-?8$'; }
make_comma_locale() { have_comma_locale || $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8 || true; }
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  make_comma_locale
  exit 0
fi
if [ -n "$SUDO" ] && ! command -v sudo >/dev/null 2>&1; then
  echo "install-deps: these Debian packages are missing and installing them needs root (there is no sudo here):" >&2
  echo "  ${missing[*]}" >&2
  echo "install-deps: run as root: apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
make_comma_locale
