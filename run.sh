#!/usr/bin/env bash
# Builds Lumaveth and runs it from this folder (it reads data/init.txt and data/Earth.JPG here and
# writes screenshots here). Installs the Debian packages building and running it need first. On a
# machine with no display it starts a virtual one, lets the program run for a few seconds, takes
# one screenshot with F12, quits with Esc and says where the picture is.
set -euo pipefail
cd "$(dirname "$0")"
./deps.sh run
# A first configuration leaves the tests and benchmarks out, which need more packages (test.sh
# turns them on); a folder configured before keeps its choice.
options=()
[ -f build/CMakeCache.txt ] || options=(-DLUMAVETH_TESTS=OFF -DLUMAVETH_BENCH=OFF)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
cmake --build build -j "$(nproc)" --target lumaveth
program="$PWD/build/lumaveth"

if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
  exec "$program"
fi

echo "No display here: running Lumaveth on a virtual one for a few seconds."
. tests/virtual_display.sh
pid=""
marker=""
Cleanup() {
  if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
  if [ -n "$marker" ]; then rm -f "$marker"; fi
  StopXvfb
}
trap Cleanup EXIT
StartXvfb 1280x1024
# A run to look at, not to keep: Mesa keeps no compiled shaders in the user's cache for it.
export MESA_SHADER_CACHE_DISABLE=true

# Screenshots() lists the screenshots here, one name a line.
Screenshots() { find . -maxdepth 1 -name 'screen[0-9][0-9][0-9].bmp' -printf '%P\n' | LC_ALL=C sort; }
# NewShots() lists those written since the marker was made (new names, or screen998.bmp replaced
# when all names are taken).
NewShots() {
  find . -maxdepth 1 -name 'screen[0-9][0-9][0-9].bmp' -newer "$marker" -printf '%P\n' | LC_ALL=C sort
}
before=$(Screenshots)
"$program" &
pid=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --name '^Lumaveth$' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "The program did not open its window." >&2
  code=0
  wait "$pid" || code=$?
  pid=""
  echo "Lumaveth ended with exit code $code." >&2
  exit 1
fi
sleep 3
xdotool windowfocus --sync "$window" 2>/dev/null || true
# F12 writes a screenshot in every frame while it is held, and the program looks at the keys once
# a frame: so the key is held until the first picture is there (10 seconds at most), and any
# written in the frames before the program saw it let go are removed below.
marker=$(mktemp)
xdotool keydown F12
for _ in $(seq 200); do
  [ -n "$(NewShots)" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
xdotool keyup F12
sleep 0.5
xdotool keydown Escape
sleep 0.06
xdotool keyup Escape
code=0
wait "$pid" || code=$?
pid=""
echo "Lumaveth ended with exit code $code."

shots=$(NewShots)
shot=$(head -n 1 <<<"$shots")
if [ -z "$shot" ]; then
  echo "No screenshot was written." >&2
  exit 1
fi
# The further pictures of this run: only names that were not there before.
extra=0
for name in $(tail -n +2 <<<"$shots"); do
  if ! grep -qxF "$name" <<<"$before"; then
    rm -f "$name"
    extra=$((extra + 1))
  fi
done
echo -n "One screenshot taken with F12"
[ "$extra" -eq 0 ] || echo -n " (the program wrote $((extra + 1)) while the key was down; the first is kept)"
echo ":"
if convert "$shot" "${shot%.bmp}.png" 2>/dev/null; then
  echo "  $PWD/$shot, with a PNG copy $PWD/${shot%.bmp}.png"
else
  echo "  $PWD/$shot"
fi
exit "$code"
