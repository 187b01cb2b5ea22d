#!/usr/bin/env bash
# Lumaveth on our stand-in against the same program on Wine's Direct3D 8: frames per second at
# 800 x 600 windowed, in pairs on one virtual display (1024 x 768), the two builds taking turns.
#   bench/wine.sh [PAIRS] [SECONDS]     5 pairs of 6 s each by default; about two minutes in all
#
# Both builds draw through Mesa's llvmpipe on the same Xvfb: the Linux build with its OpenGL device,
# the Windows build (cross-built with MinGW-w64) through Wine's d3d8 and wined3d. Frames are counted
# the same way for both, where they reach OpenGL: Mesa's HUD, kept invisible, writes the frame rate
# of every half second to a file (GALLIUM_HUD=fps, GALLIUM_HUD_DUMP_DIR). A frame is one buffer swap
# of the program's window, whoever issues it, so neither program is changed and neither is
# counted by a probe of its own. The first second of each run (start-up, first shaders) is left
# out; the rate of a run is the median of its half-second figures, and the medians of the pairs
# are compared. Goal: ours at least 1.5 times Wine's.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/display.sh
. "$root/bench/display.sh"
pairs=${1:-5}
seconds=${2:-6}

if [ "${LUMAVETH_WINE_BENCH_INSIDE:-}" != 1 ]; then
  cd "$root"
  ./deps.sh
  out=$root/build-wine-bench
  cmake -S . -B "$out/linux" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMAVETH_TESTS=OFF -DLUMAVETH_BENCH=OFF >/dev/null
  cmake --build "$out/linux" -j "$(nproc)" --target lumaveth >/dev/null
  cmake -S . -B "$out/windows" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMAVETH_TESTS=OFF \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >/dev/null
  cmake --build "$out/windows" -j "$(nproc)" --target lumaveth >/dev/null
  # One display and one Wine prefix for all runs, Linux ones included.
  LUMAVETH_WINE_BENCH_INSIDE=1 exec tests/windows/with_wine.sh "$0" "$pairs" "$seconds"
fi

out=$root/build-wine-bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe GALLIUM_HUD=fps GALLIUM_HUD_VISIBLE=false

hold() {
  xdotool keydown "$1"
  sleep 0.2
  xdotool keyup "$1"
}

# run_one KIND DIR: KIND linux or wine; leaves DIR/hud/fps, the HUD's figures of the run.
run_one() {
  local kind=$1 dir=$2
  mkdir -p "$dir/data" "$dir/hud"
  cp "$root/data/Earth.JPG" "$dir/data/"
  printf 'width=800\nheight=600\nfullscreen=n\ncolorbit=32\n' >"$dir/data/init.txt"
  if [ "$kind" = linux ]; then
    (cd "$dir" && GALLIUM_HUD_DUMP_DIR="$dir/hud" exec "$out/linux/lumaveth") &
  else
    (cd "$dir" && GALLIUM_HUD_DUMP_DIR="$dir/hud" exec wine "$out/windows/lumaveth.exe") >/dev/null 2>&1 &
  fi
  local pid=$!
  local window
  window=$(wait_for_window 10)
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  sleep "$seconds"
  hold Escape
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "the $kind run did not end on Esc (a message box?); its figures are not counted" >&2
    kill "$pid" 2>/dev/null || true
    rm -f "$dir/hud/fps"
  fi
  wait "$pid" 2>/dev/null || true
}

for i in $(seq "$pairs"); do
  run_one linux "$work/linux$i"
  run_one wine "$work/wine$i"
done

python3 - "$work" "$pairs" <<'PY'
import statistics, sys
work, pairs = sys.argv[1], int(sys.argv[2])
def rate(path):
    try:
        values = [float(v) for v in open(path).read().split()]
    except OSError:
        return 0.0
    steady = values[2:]  # each figure is half a second: the first second is start-up
    return statistics.median(steady) if steady else 0.0
ours = [rate(f"{work}/linux{i}/hud/fps") for i in range(1, pairs + 1)]
wine = [rate(f"{work}/wine{i}/hud/fps") for i in range(1, pairs + 1)]
for i, (a, b) in enumerate(zip(ours, wine), 1):
    print(f"pair {i}: stand-in {a:7.1f} fps   Wine {b:7.1f} fps   ratio {a / b if b else float('inf'):.2f}")
mo, mw = statistics.median(ours), statistics.median(wine)
if mo == 0 or mw == 0:
    print("median: no figure for one of the builds (a run that did not draw); no comparison")
    sys.exit(1)
ratio = mo / mw
print(f"median: stand-in {mo:.1f} fps, Wine's Direct3D 8 {mw:.1f} fps, ratio {ratio:.2f} "
      f"(goal >= 1.5: {'met' if ratio >= 1.5 else 'NOT met'})")
PY
