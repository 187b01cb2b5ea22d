#!/usr/bin/env bash
# Soak run of the real program on a virtual display: MINUTES of random keys held as a person holds
# them (F4 rebuilds, F12 screenshots, which are deleted as they come, P, H, Ctrl+L), with
#   - resident memory (VmRSS) sampled every 10 seconds,
#   - rebuilds counted by the changes of the program's window geometry (windowed <-> fullscreen),
#   - screenshots counted as they are deleted,
#   - a crash (the program ending on its own) and stray dialogs (any box on the display) looked for.
# It ends the program with Esc and prints the figures; the samples stay in the log it names.
# Usage: bench/soak.sh [MINUTES]   (default 30)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/display.sh
. "$root/bench/display.sh"
minutes=${1:-30}
cd "$root" || exit 1
./deps.sh >/dev/null || exit 1
cmake -S . -B build-soak -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMAVETH_TESTS=OFF -DLUMAVETH_BENCH=OFF >/dev/null
cmake --build build-soak -j 6 --target lumaveth lumaveth_message_box >/dev/null || exit 1

work=$(mktemp -d /tmp/lumaveth-soak-XXXXXX)
log="$work/soak.log"
xvfb=""
program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
}
trap cleanup EXIT

start_xvfb 1280x1024 || exit 1
xvfb=$xvfb_pid
export LIBGL_ALWAYS_SOFTWARE=1

mkdir -p "$work/run/data"
cp data/Earth.JPG "$work/run/data/"
printf 'fullscreen=n\nwidth=640\nheight=480\ncolorbit=32\n' >"$work/run/data/init.txt"
(cd "$work/run" && exec "$root/build-soak/lumaveth") >"$work/program.txt" 2>&1 &
program=$!

window_id() { xdotool search --name '^Lumaveth$' 2>/dev/null | head -n 1; }
geometry() {  # "X Y W H" of the window, empty when there is none
  local id=$1
  xwininfo -id "$id" 2>/dev/null | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
    /^ *Width:/{w=$NF} /^ *Height:/{h=$NF} END{if (w) print x, y, w, h}'
}
rss_kib() { awk '/^VmRSS:/{print $2}' "/proc/$program/status" 2>/dev/null; }
dialogs() {  # names of boxes on the display (SDL's dialogs carry their caption as the title)
  xwininfo -root -tree 2>/dev/null | grep -cE '"(Error|ERROR|Start FullScreen\?)"'
}
hold() {  # hold KEY... for a random 0.08 .. 0.3 s, released in reverse order
  local id
  id=$(window_id)
  [ -n "$id" ] && xdotool windowfocus --sync "$id" 2>/dev/null
  for key in "$@"; do xdotool keydown "$key"; done
  sleep "0.$(printf '%02d' $((8 + RANDOM % 23)))"
  local keys=("$@")
  for ((i = ${#keys[@]} - 1; i >= 0; --i)); do xdotool keyup "${keys[i]}"; done
}

for _ in $(seq 300); do
  [ -n "$(window_id)" ] && break
  sleep 0.1
done
sleep 2  # the scene is built and draws
start=$(date +%s)
end=$((start + minutes * 60))
next_sample=$start
rebuilds=0
shots=0
presses=0
stray=0
crashed=""
last_geometry=""
rss_start=""
rss_minute=""
rss_max=0
echo "second rss_kib rebuilds shots" >"$log"

while [ "$(date +%s)" -lt "$end" ]; do
  if ! kill -0 "$program" 2>/dev/null; then
    wait "$program"
    crashed="ended on its own with code $?"
    program=""
    break
  fi
  now=$(date +%s)
  if [ "$now" -ge "$next_sample" ]; then
    rss=$(rss_kib)
    [ -z "$rss_start" ] && rss_start=$rss
    [ -z "$rss_minute" ] && [ $((now - start)) -ge 60 ] && rss_minute=$rss
    [ -n "$rss" ] && [ "$rss" -gt "$rss_max" ] && rss_max=$rss
    echo "$((now - start)) $rss $rebuilds $shots" >>"$log"
    next_sample=$((next_sample + 10))
    # Boxes appear only on failures: a rebuild that failed would show one.
    found=$(dialogs)
    [ "$found" -gt 0 ] && stray=$((stray + found))
  fi
  case $((RANDOM % 6)) in
    0) hold F4 ;;
    1 | 2) hold F12 ;;
    3) hold p ;;
    4) hold h ;;
    5) hold ctrl l ;;
  esac
  presses=$((presses + 1))
  sleep "0.$(printf '%02d' $((20 + RANDOM % 60)))"
  for file in "$work/run"/screen*.bmp; do
    [ -e "$file" ] || continue
    rm -f "$file"
    shots=$((shots + 1))
  done
  id=$(window_id)
  if [ -n "$id" ]; then
    g=$(geometry "$id")
    if [ -n "$g" ] && [ -n "$last_geometry" ] && [ "$g" != "$last_geometry" ]; then
      rebuilds=$((rebuilds + 1))
    fi
    [ -n "$g" ] && last_geometry=$g
  fi
done

rss_end=""
code=""
if [ -n "$program" ]; then
  rss_end=$(rss_kib)
  hold Escape
  for _ in $(seq 100); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$program" 2>/dev/null; then
    crashed="did not end on Esc"
  else
    wait "$program"
    code=$?
  fi
  program=""
fi
for file in "$work/run"/screen*.bmp; do [ -e "$file" ] && shots=$((shots + 1)); done
leftover=0
for file in "$work/run"/*.tmp; do [ -e "$file" ] && leftover=$((leftover + 1)); done

echo "soak: $minutes minutes, $presses key presses"
echo "soak: resident memory start ${rss_start:-?} KiB, after 1 minute ${rss_minute:-?} KiB," \
  "end ${rss_end:-?} KiB, highest $rss_max KiB"
if [ -n "$rss_minute" ] && [ -n "$rss_end" ]; then
  echo "soak: growth after the first minute $((rss_end - rss_minute)) KiB"
fi
echo "soak: rebuilds $rebuilds, screenshots $shots, temporary files left $leftover"
echo "soak: crash: ${crashed:-none}; stray dialogs seen: $stray; exit code after Esc: ${code:-none}"
echo "soak: samples in $log; program output in $work/program.txt"
