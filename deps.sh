#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Lumaveth need, skipping those
# already there. Used by run.sh and test.sh; safe to run again.
set -euo pipefail

packages=(
  # toolchain
  g++ cmake ninja-build pkg-config clang libclang-rt-14-dev clang-format
  # libraries under the platform stand-in
  libsdl2-dev libepoxy-dev libx11-dev libfreetype-dev libfontconfig-dev libjpeg62-turbo-dev
  libgl1-mesa-dri libglx-mesa0 libegl-mesa0
  # tests
  libgtest-dev googletest
  # fonts: Liberation Sans stands in for Arial; SDL's X11 dialogs draw with the core X fonts
  fonts-liberation2 fontconfig xfonts-base
  # the virtual display and the tools that drive and read it
  xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick python3
  # installing and packaging: validators of the desktop files, the manual page, the Debian package
  desktop-file-utils appstream man-db dpkg-dev file lintian
  # the Windows build (MinGW-w64, posix threads) and its tests under Wine; fonts-wine has the
  # Marlett font of Wine's caption buttons
  g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64 wine wine64 fonts-wine zip unzip
  # the web build (tests/web/): Debian's emscripten compiles the program to WebAssembly offline,
  # Debian's chromium runs it headless; puppeteer-core drives it (npm, tests/web/install.sh)
  emscripten chromium
  # bench/instructions.sh counts a frame's instructions under callgrind, bench/profile.sh samples
  # the main threads with perf
  valgrind linux-perf
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null; then sudo="sudo"; else
    echo "These Debian packages are missing and I am not root: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
