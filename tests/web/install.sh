#!/usr/bin/env bash
# Installs the web suite's one npm package (puppeteer-core, without any browser download: the
# suite drives Debian's chromium) at the versions package-lock.json pins. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")"
# node_modules/.lumaveth-lock: the lock file the folder was installed from.
if cmp -s package-lock.json node_modules/.lumaveth-lock 2>/dev/null; then
  exit 0
fi
if ! command -v npm >/dev/null; then
  echo "tests/web: npm is needed to install puppeteer-core (package-lock.json)" >&2
  exit 1
fi
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
cp package-lock.json node_modules/.lumaveth-lock
