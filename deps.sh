#!/usr/bin/env bash
# Installs the Debian packages Lumaveth needs, skipping those already there; safe to run again.
#   ./deps.sh run    what building and running the program needs (run.sh)
#   ./deps.sh test   that and what its tests need (test.sh)
#   ./deps.sh web    what building the program and serving its web page need (web/serve.sh)
#   ./deps.sh deb    what building the program and its Debian package need (packaging/build-deb.sh)
#   ./deps.sh        all of it, with the benchmarks' tools
# Run by a user other than root it installs through sudo; where there is no sudo (or sudo refuses)
# it names the missing packages and the command that installs them as root, and ends with 1. When
# nothing is missing it needs no root at all. apt-get's and dpkg's progress goes into a log that is
# shown (its end) and kept only when the installation fails.
set -euo pipefail

# Building and running the program.
run_packages=(
  # toolchain; python3 draws the desktop icons
  g++ cmake ninja-build pkg-config python3
  # libraries under the platform stand-in, and the OpenGL driver that draws
  libsdl2-dev libepoxy-dev libx11-dev libfreetype-dev libfontconfig-dev libjpeg62-turbo-dev
  # MIT-SHM, through which screenshots read the screen
  libxext-dev
  libgl1-mesa-dri libglx-mesa0 libegl-mesa0
  # fonts: Liberation Sans stands in for Arial; SDL's X11 message boxes draw with the core X fonts
  fonts-liberation2 fontconfig xfonts-base
  # for a machine without a display: the virtual one, the keys pressed on it, the PNG copy of the
  # screenshot
  xvfb xdotool imagemagick
)

# What the tests need besides: one package a line or a few, add yours at the end.
test_packages=(
  # the fuzz build and the sanitizer runtime of clang
  clang libclang-rt-14-dev clang-format
  libgtest-dev googletest
  # reading and changing the virtual display: xwininfo, xprop, xdpyinfo, xmessage; xrandr
  x11-utils x11-xserver-utils
  # installing and packaging: validators of the desktop files, the manual page, the Debian package
  desktop-file-utils appstream man-db dpkg-dev file lintian
  # the Windows build (MinGW-w64, posix threads) and its tests under Wine; fonts-wine has the
  # Marlett font of Wine's caption buttons
  g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64 wine wine64 fonts-wine
  zip unzip
  # the Windows setup program (lumaveth-<version>-setup.exe) is made with NSIS's makensis
  nsis
  # the end-to-end tests' taps: a key's press and release sent through XTEST in one batch
  libxtst-dev
  # tests/check_style.sh: the shell scripts checked (the C++ files by clang-format, above)
  shellcheck
)

# The web build (web/serve.sh, tests/web/): Debian's emscripten compiles the program to WebAssembly
# offline; the tests run it in Debian's chromium, headless, driven by puppeteer-core (npm,
# tests/web/install.sh). chromium-sandbox is Chromium's setuid sandbox, for where a plain user
# cannot make user namespaces (a chroot).
web_packages=(emscripten)
test_packages+=(chromium chromium-sandbox)

# The Debian package besides (packaging/build-deb.sh): dpkg-buildflags and dpkg-shlibdeps, and the
# file command CPack's DEB generator runs. lintian, which checks the package where it is there,
# comes with the tests.
deb_packages=(dpkg-dev file)

# The benchmarks' tools besides: bench/instructions.sh counts a frame's instructions under
# callgrind, bench/profile.sh samples the main threads with perf.
bench_packages=(
  valgrind linux-perf
)

# npm installs the web suite's puppeteer-core (tests/web/install.sh); a Node.js that brings its own
# npm needs no Debian one.
command -v npm >/dev/null 2>&1 || test_packages+=(npm)

case "${1:-all}" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}" "${web_packages[@]}") ;;
  web) packages=("${run_packages[@]}" "${web_packages[@]}") ;;
  deb) packages=("${run_packages[@]}" "${deb_packages[@]}") ;;
  all) packages=("${run_packages[@]}" "${test_packages[@]}" "${web_packages[@]}" "${bench_packages[@]}") ;;
  *)
    echo "usage: $0 [run|test|web|deb|all]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

command="apt-get update && apt-get install --no-install-recommends ${missing[*]}"
# AsRoot: tells how to install the missing packages as root, and fails.
AsRoot() {
  echo "These Debian packages are missing: ${missing[*]}" >&2
  echo "Install them as root (su -, or sudo) with" >&2
  echo "  $command" >&2
  echo "for example: su -c '$command'" >&2
  echo "then run this again." >&2
  exit 1
}

# Install COMMAND...: updates the package lists and installs the missing packages with COMMAND
# (apt-get, or sudo and apt-get), their progress into a log. On success only apt-get's warnings
# are shown; on a failure the log's end, and the log is kept.
Install() {
  local log
  log=$(mktemp "${TMPDIR:-/tmp}/lumaveth-deps.XXXXXX")
  if "$@" update -qq >"$log" 2>&1 &&
    "$@" install -y -qq --no-install-recommends "${missing[@]}" >>"$log" 2>&1; then
    grep -E '^(W|E): ' "$log" >&2 || true
    rm -f "$log"
    return 0
  fi
  tail -n 40 "$log" >&2
  echo "The installation failed: the whole output of apt-get is in $log" >&2
  return 1
}

install=(env DEBIAN_FRONTEND=noninteractive apt-get)
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing the Debian packages ${missing[*]} and what they need (this may take minutes)"
  Install "${install[@]}" || exit 1
  exit 0
fi
command -v sudo >/dev/null || AsRoot
echo "Installing through sudo the Debian packages ${missing[*]} and what they need (this may take minutes)"
Install sudo "${install[@]}" || AsRoot
