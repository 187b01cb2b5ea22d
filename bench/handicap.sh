#!/usr/bin/env bash
# How much the plain OpenGL yardstick's own frame moves with one handicap and nothing else:
# side-by-side rounds (as bench/run.sh's: the two take turns in which starts first and, every second
# round, in which is on the left) of bench/reference_gl with the handicap against the plain
# bench/reference_gl, both under the probe. The handicap is one of:
#   --scatter N   its heap scattered: bench/heap_scatter.so allocates N small blocks before it
#                 starts and frees every other one, so that the driver's objects land among them;
#   --delay US    its frame's serial part longer: bench/main_thread_delay.so makes the main thread
#                 wait busily US microseconds before each presented frame.
# Prints each round's frames per second, CPU time per frame (all threads) and the main thread's CPU
# time per frame, handicapped / plain, and their medians. With --scatter 0 or --delay 0 both are the
# same program: the rounds then show what the method itself gives.
# Usage: bench/handicap.sh (--scatter N | --delay US) [--rounds N] [--seconds S]
#   --rounds N    side-by-side rounds (default 8); they take turns in which starts first
#   --seconds S   length of each measured window (default 5), after 1 second of warming up
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/display.sh
. "$root/bench/display.sh"
rounds=8
seconds=5
handicap=""
usage="usage: bench/handicap.sh (--scatter N | --delay US) [--rounds N] [--seconds S]"
while [ $# -gt 0 ]; do
  case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --scatter) handicap=scatter; export LUMAVETH_SCATTER_BLOCKS=$2; shift 2 ;;
    --delay) handicap=delay; export LUMAVETH_DELAY_US=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done
if [ -z "$handicap" ]; then echo "$usage" >&2; exit 2; fi
cd "$root"
build_bench frame_probe heap_scatter main_thread_delay reference_gl
tools="$root/build-bench/bench"
if [ "$handicap" = scatter ]; then preload="$tools/heap_scatter.so"; else preload="$tools/main_thread_delay.so"; fi
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
export LUMAVETH_PROBE_WINDOW="1 $seconds"
duration=$(awk "BEGIN{print 1 + $seconds + 1.3}")

# start_yardstick OUT [PRELOAD]: the yardstick under the probe, its figures to OUT; sets started.
start_yardstick() {
  LD_PRELOAD="${2:+$2 }$tools/frame_probe.so" LUMAVETH_PROBE_OUT="$1" \
    "$tools/reference_gl" "$root/data/Earth.JPG" "$duration" >/dev/null &
  started=$!
}

start_xvfb 1700x700
for round in $(seq "$rounds"); do
  if [ $((round % 2)) -eq 1 ]; then
    start_yardstick "$work/handicapped$round.txt" "$preload"; handicapped=$started
    start_yardstick "$work/plain$round.txt"; plain=$started
  else
    start_yardstick "$work/plain$round.txt"; plain=$started
    start_yardstick "$work/handicapped$round.txt" "$preload"; handicapped=$started
  fi
  # Both windows are titled "reference": told apart by their process. The handicapped one is on
  # the left in rounds 1, 2, 5, 6, ..., on the right in the others.
  left=20 right=860
  if [ $(((round - 1) / 2 % 2)) -eq 1 ]; then left=860 right=20; fi
  for _ in $(seq 100); do
    moved=0
    for id in $(xdotool search --name '^reference$' 2>/dev/null || true); do
      case "$(xdotool getwindowpid "$id" 2>/dev/null || true)" in
        "$handicapped") xdotool windowmove "$id" "$left" 30 2>/dev/null && moved=$((moved + 1)) ;;
        "$plain") xdotool windowmove "$id" "$right" 30 2>/dev/null && moved=$((moved + 1)) ;;
      esac
    done
    [ "$moved" -eq 2 ] && break
    sleep 0.05
  done
  wait "$handicapped" "$plain"
done

PYTHONPATH="$root/bench" python3 - "$work" "$rounds" "$handicap" "${LUMAVETH_SCATTER_BLOCKS:-${LUMAVETH_DELAY_US:-}}" <<'PY'
import sys
import frame_stats
work, rounds, handicap, amount = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
what = f"{amount} blocks scattered in its heap" if handicap == "scatter" else f"a {amount} us wait before each frame"
print(f"reference_gl with {what} / plain reference_gl, side by side (odd rounds started the "
      "handicapped one first; rounds 3, 4, 7, 8, ... had it on the right):")
frame_stats.side_by_side([(f"{work}/handicapped{i}.txt", f"{work}/plain{i}.txt") for i in range(1, rounds + 1)])
PY
