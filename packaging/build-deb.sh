#!/usr/bin/env bash
# Builds the Debian package of Lumaveth for /usr in build-deb/ (no tests, no benchmarks), with the
# compiler and linker flags Debian builds its own packages with (dpkg-buildflags: hardening), and
# checks it with lintian when lintian is installed. The package lands in build-deb/. Installs the
# Debian packages that building it needs first (./deps.sh deb).
set -euo pipefail
cd "$(dirname "$0")/.."
./deps.sh deb
dir=build-deb
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
    -DLUMAVETH_TESTS=OFF -DLUMAVETH_BENCH=OFF \
    -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$dir" -j "$(nproc)"
(cd "$dir" && cpack -G DEB)
package=$(ls "$dir"/lumaveth_*.deb)
if command -v lintian >/dev/null; then
    lintian --info "$package" || true
fi
echo "Package: $PWD/$package"
