#!/usr/bin/env bash
# Builds the web version of Lumaveth (build-web/, with Debian's emscripten) and serves its page on
# 127.0.0.1 only, printing the address to open; Ctrl+C stops the server.
#   web/serve.sh [PORT]      (8080 unless told)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
port="${1:-8080}"
"$root/deps.sh" web
if [ ! -f "$root/build-web/build.ninja" ]; then
  cmake -S "$root" -B "$root/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/emscripten.cmake" -DLUMAVETH_TESTS=OFF >/dev/null
fi
cmake --build "$root/build-web"
exec node "$root/web/server.mjs" "$root/build-web/site" "$port"
