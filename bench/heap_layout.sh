#!/usr/bin/env bash
# How much the plain OpenGL yardstick's own frame moves with nothing but the layout of its heap:
# side-by-side rounds (as bench/run.sh's) of bench/reference_gl with bench/heap_scatter.so
# preloaded (small blocks allocated and every other one freed before it starts, so that the
# driver's objects land scattered) against the plain bench/reference_gl, both under the probe.
# Prints each round's frames per second, CPU time per frame (all threads) and the main thread's CPU
# time per frame, scattered / plain, and their medians. With --blocks 0 both are the same program:
# the rounds then show what the method itself gives.
# Usage: bench/heap_layout.sh [--rounds N] [--blocks N] [--seconds S]
#   --rounds N    side-by-side rounds (default 8); they take turns in which starts first
#   --blocks N    small blocks the scattered run allocates at its start (default 20000)
#   --seconds S   length of each measured window (default 5), after 1 second of warming up
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/display.sh"
rounds=8
blocks=20000
seconds=5
while [ $# -gt 0 ]; do
  case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --blocks) blocks=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    *) echo "usage: bench/heap_layout.sh [--rounds N] [--blocks N] [--seconds S]" >&2; exit 2 ;;
  esac
done
cd "$root"
build_bench frame_probe heap_scatter reference_gl
tools="$root/build-bench/bench"
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
export LUMAVETH_PROBE_WINDOW="1 $seconds"
duration=$(awk "BEGIN{print 1 + $seconds + 1.3}")

# start_yardstick OUT [PRELOAD]: the yardstick under the probe, its figures to OUT; sets started.
start_yardstick() {
  LD_PRELOAD="${2:+$2 }$tools/frame_probe.so" LUMAVETH_SCATTER_BLOCKS="$blocks" LUMAVETH_PROBE_OUT="$1" \
    "$tools/reference_gl" "$root/data/Earth.JPG" "$duration" >/dev/null &
  started=$!
}

start_xvfb 1700x700
for round in $(seq "$rounds"); do
  if [ $((round % 2)) -eq 1 ]; then
    start_yardstick "$work/scattered$round.txt" "$tools/heap_scatter.so"; scattered=$started
    start_yardstick "$work/plain$round.txt"; plain=$started
  else
    start_yardstick "$work/plain$round.txt"; plain=$started
    start_yardstick "$work/scattered$round.txt" "$tools/heap_scatter.so"; scattered=$started
  fi
  # Both windows are titled "reference": the plain one moves to the right half.
  for _ in $(seq 100); do
    moved=""
    for id in $(xdotool search --name '^reference$' 2>/dev/null || true); do
      if [ "$(xdotool getwindowpid "$id" 2>/dev/null || true)" = "$plain" ]; then
        xdotool windowmove "$id" 860 30 2>/dev/null && moved=1
      fi
    done
    [ -n "$moved" ] && break
    sleep 0.05
  done
  wait "$scattered" "$plain"
done

python3 - "$work" "$rounds" "$blocks" <<'PY'
import statistics, sys
work, rounds, blocks = sys.argv[1], int(sys.argv[2]), sys.argv[3]
def window(path):
    for line in open(path):
        f = line.split()
        if f[0] == "window": return int(f[2]), float(f[4]), float(f[6]), float(f[8])
    return None
figures = {"frames per second": [], "CPU time per frame": [], "main thread's CPU time per frame": []}
print(f"reference_gl with {blocks} blocks scattered / plain reference_gl, side by side "
      "(odd rounds started the scattered one first):")
for i in range(1, rounds + 1):
    a, b = window(f"{work}/scattered{i}.txt"), window(f"{work}/plain{i}.txt")
    if a is None or b is None:
        print(f"  round {i}: ended before its measured window closed")
        continue
    ratios = (a[0] / a[1] / (b[0] / b[1]), (a[2] / a[0]) / (b[2] / b[0]), (a[3] / a[0]) / (b[3] / b[0]))
    for name, ratio in zip(figures, ratios): figures[name].append(ratio)
    print(f"  round {i}: {a[0] / a[1]:.1f} / {b[0] / b[1]:.1f} fps, main thread {a[3] / a[0] * 1e6:.1f} / "
          f"{b[3] / b[0] * 1e6:.1f} us per frame; ratios " + ", ".join(f"{r:.3f}" for r in ratios))
for name, values in figures.items():
    if values:
        print(f"{name}: median {statistics.median(values):.3f} (lowest {min(values):.3f}, highest {max(values):.3f})")
PY
