#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Varnolt need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format clang
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6printsupport6 libgl-dev qt6-svg-dev
  libsqlcipher-dev sqlcipher libsqlite3-dev
  libcrypto++-dev libsodium-dev
  libzip-dev libzip4
  libx11-dev libxtst-dev libxkbcommon-dev libatspi2.0-dev
  g++-mingw-w64-x86-64
  libgtest-dev libgmock-dev libbenchmark-dev libclang-rt-14-dev
  xvfb openbox x11-utils xdotool imagemagick dbus-x11 at-spi2-core trayer
  libglib2.0-bin
  python3-gi gir1.2-gtk-3.0
  fonts-dejavu-core wamerican
  poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
