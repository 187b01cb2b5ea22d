#!/usr/bin/env bash
# Checks the formatting of the C++ files and the shell scripts first (tests/check_style.sh), then
# builds Lumaveth and runs all its tests: the plain build, the sanitizer build (ASan + UBSan, leaks
# reported), short runs of the fuzz targets, the Windows build (cross-built with MinGW-w64) with
# its tests under Wine, and the web build (emscripten) in headless Chromium. Installs the Debian
# packages it needs first.
set -uo pipefail
cd "$(dirname "$0")" || exit 1
./deps.sh test || exit 1

jobs=$(nproc)
passed=0
failed=0
status=0

# run_suite NAME BUILD_DIR CTEST_ARGS... : runs ctest and adds its counts to the totals. With
# suite_runner set, ctest runs under that command (the Wine suite's display and prefix).
suite_runner=""
# suite_note, when set, is a line said under the suite's name.
suite_note=""
run_suite() {
  local name=$1 dir=$2
  shift 2
  local log=$dir/suite-output.log
  echo "== $name"
  [ -n "$suite_note" ] && echo "$suite_note"
  $suite_runner ctest --test-dir "$dir" --output-on-failure -j "$jobs" "$@" 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  local line
  line=$(grep -E "tests passed, [0-9]+ tests? failed out of [0-9]+" "$log" | tail -n 1)
  if [ -n "$line" ]; then
    local total bad
    total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
    bad=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$line")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
  fi
  [ "$rc" -ne 0 ] && status=1
  rm -f "$log"
}

build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null && cmake --build "$dir" -j "$jobs"
}

# Formatting (clang-format) and scripts (shellcheck) first: one check, counted as one test.
echo "== formatting and scripts"
if tests/check_style.sh; then
  passed=$((passed + 1))
else
  status=1; failed=$((failed + 1))
fi

# run.sh may have configured build/ without the tests and benchmarks.
if build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMAVETH_TESTS=ON -DLUMAVETH_BENCH=ON; then
  run_suite "tests" build
else
  echo "build failed"; status=1; failed=$((failed + 1))
fi

if build build-asan -DCMAKE_BUILD_TYPE=Debug -DLUMAVETH_SANITIZE=ON -DLUMAVETH_TESTS=ON; then
  run_suite "tests under ASan+UBSan" build-asan
else
  echo "sanitizer build failed"; status=1; failed=$((failed + 1))
fi

if build build-fuzz -DCMAKE_BUILD_TYPE=Debug -DLUMAVETH_FUZZ=ON -DLUMAVETH_TESTS=ON -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++; then
  run_suite "fuzz targets" build-fuzz -L fuzz
else
  echo "fuzz build failed"; status=1; failed=$((failed + 1))
fi

# The Windows build under Wine: one virtual display and one Wine prefix for the whole suite.
if build build-windows -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMAVETH_TESTS=ON \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake; then
  suite_runner=tests/windows/with_wine.sh
  run_suite "Windows build under Wine" build-windows
  suite_runner=""
else
  echo "Windows build failed"; status=1; failed=$((failed + 1))
fi

# The web build (Debian's emscripten) and its suite in headless Chromium; puppeteer-core first,
# from the npm registry.
if ! tests/web/install.sh build-web/web-packages; then
  echo "web suite: puppeteer-core could not be installed from the npm registry (tests/web/install.sh)"
  status=1; failed=$((failed + 1))
elif build build-web -DCMAKE_BUILD_TYPE=Release -DLUMAVETH_TESTS=ON -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake; then
  # Whether Chromium runs in its sandbox here, said once for the whole suite.
  suite_note=$(node tests/web/sandbox.mjs)
  run_suite "web build in headless Chromium" build-web -L web
  suite_note=""
else
  echo "web build failed"; status=1; failed=$((failed + 1))
fi

echo
echo "lumaveth: $passed passed, $failed failed"
exit $status
