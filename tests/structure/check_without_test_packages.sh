#!/usr/bin/env bash
# A build from source on a machine without the test packages: GoogleTest not found (as without
# Debian's libgtest-dev and googletest), the configuration of the install commands succeeds, says
# that the tests are left out and keeps them out, and nothing it would build links GoogleTest.
# With -DLUMAVETH_TESTS=ON it fails instead, naming GoogleTest.
# Arguments: SOURCE_DIR
set -u
source=$1
tmp=$(mktemp -d "${TMPDIR:-/tmp}/lumaveth no tests.XXXXXX")
trap 'rm -rf -- "$tmp"' EXIT
failures=0
Check() {
    local description=$1
    shift
    if "$@"; then echo "ok: $description"; else echo "FAIL: $description"; failures=$((failures + 1)); fi
}
noGTest=(-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DLUMAVETH_LTO=OFF)

cmake -S "$source" -B "$tmp/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_INSTALL_PREFIX=/usr/local "${noGTest[@]}" >"$tmp/configure.log" 2>&1
code=$?
Check "the configuration succeeds without GoogleTest" test "$code" -eq 0 || cat "$tmp/configure.log"
Check "it says the tests are left out" grep -q "Tests left out" "$tmp/configure.log"
Check "and keeps them out" grep -qx "LUMAVETH_TESTS:BOOL=OFF" "$tmp/build/CMakeCache.txt"
Check "nothing built links GoogleTest" sh -c 'test -f "$1" && ! grep -qi gtest "$1"' sh "$tmp/build/build.ninja"
Check "the install rules are there" test -f "$tmp/build/cmake_install.cmake"

cmake -S "$source" -B "$tmp/asked" -G Ninja -DLUMAVETH_TESTS=ON "${noGTest[@]}" >"$tmp/asked.log" 2>&1
code=$?
Check "asked for the tests without GoogleTest, the configuration fails" test "$code" -ne 0
Check "naming GoogleTest" grep -q "GTest" "$tmp/asked.log"
[ "$failures" -eq 0 ] || { echo "$failures checks failed"; exit 1; }
