#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test, and any named on
# the command line.
# Idempotent and quiet: it prints nothing when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libvorbis-dev libpixman-1-dev
  libbox2d-dev nlohmann-json3-dev libsqlite3-dev libfontconfig-dev
  libglib2.0-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  gettext fonts-noto-cjk python3-fonttools
  xdg-utils
  xvfb xauth
)
# A command that needs more (the fuzz stage needs clang) names it: ./scripts/setup.sh clang
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

# shellcheck source=scripts/lib/apt-install.sh
source "$(dirname "$0")/lib/apt-install.sh"
apt_install setup "${missing[@]}"
