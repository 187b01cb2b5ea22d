#!/usr/bin/env bash
# Builds Lumaveth and runs it from this folder (it reads data/init.txt and data/Earth.JPG here and
# writes screenshots here). Installs the Debian packages it needs first. On a machine with no
# display it starts a virtual one, lets the program run for a few seconds, takes a screenshot with
# F12, quits with Esc and says where the picture is.
set -euo pipefail
cd "$(dirname "$0")"
./deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target lumaveth
program="$PWD/build/lumaveth"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$program"
fi

echo "No display here: running Lumaveth on a virtual one for a few seconds."
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
read -r -t 20 number <"$fifo"
rm -f "$fifo"
export DISPLAY=":$number"

before=$(ls screen[0-9][0-9][0-9].bmp 2>/dev/null || true)
"$program" &
pid=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --name '^Lumaveth$' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  kill -0 $pid 2>/dev/null || break
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "The program did not open its window." >&2
  wait $pid || true
  exit 1
fi
sleep 3
xdotool windowfocus --sync "$window" 2>/dev/null || true
# Keys are held as a person holds them: the program looks at them once per frame.
xdotool keydown F12; sleep 0.06; xdotool keyup F12
sleep 0.5
xdotool keydown Escape; sleep 0.06; xdotool keyup Escape
code=0
wait $pid || code=$?
echo "Lumaveth ended with exit code $code."

after=$(ls screen[0-9][0-9][0-9].bmp 2>/dev/null || true)
shot=$(comm -13 <(echo "$before") <(echo "$after") | head -n 1)
if [ -n "$shot" ]; then
  convert "$shot" "${shot%.bmp}.png" 2>/dev/null && echo "Screenshot: $PWD/${shot%.bmp}.png ($PWD/$shot)" ||
    echo "Screenshot: $PWD/$shot"
else
  echo "No screenshot was written." >&2
  exit 1
fi
exit $code
