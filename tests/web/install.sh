#!/usr/bin/env bash
# Installs the web suite's one npm package (puppeteer-core, without any browser download: the
# suite drives Debian's chromium) at the versions package-lock.json pins, into a folder of the
# build (build-web/web-packages unless told), so the checkout stays as it is. Safe to run again.
#   tests/web/install.sh [FOLDER]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
folder="${1:-$here/../../build-web/web-packages}"
mkdir -p "$folder"
folder="$(cd "$folder" && pwd)"
# node_modules/.lumaveth-lock: the lock file the folder was installed from.
if cmp -s "$here/package-lock.json" "$folder/node_modules/.lumaveth-lock" 2>/dev/null; then
  exit 0
fi
if ! command -v npm >/dev/null; then
  echo "tests/web: npm is needed to install puppeteer-core (package-lock.json)" >&2
  exit 1
fi
cp "$here/package.json" "$here/package-lock.json" "$folder/"
cd "$folder"
# npm's cache and logs stay in the folder too, not in the user's home.
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error --update-notifier=false \
  --cache "$folder/npm-cache" --logs-dir "$folder/npm-logs"
cp package-lock.json node_modules/.lumaveth-lock
