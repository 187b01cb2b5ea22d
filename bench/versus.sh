#!/usr/bin/env bash
# The program of this tree against another build of it, side by side: a change's own effect,
# without a yardstick in between. Rounds as bench/run.sh's, in fours: they take turns in which
# starts first and, every second round, in which window is on the left. Both run under the probe
# (bench/frame_probe.cpp) in folders of their own at 800 x 600 windowed.
# Prints each round's frames per second, CPU time per frame (all threads) and the main thread's
# CPU time per frame, this tree's / the other's, their medians, and the frame rate's median for
# each side apart.
# Usage: bench/versus.sh OTHER_PROGRAM [--rounds N] [--seconds S] [--cores LIST]
#   OTHER_PROGRAM  the other build's executable, e.g. a release build of the commit before
#   --rounds N     side-by-side rounds (default 8; rounded up to a multiple of 4)
#   --seconds S    length of each measured window (default 5), after 1 second of warming up
#   --cores LIST   both run on these CPUs only, llvmpipe with as many threads
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/display.sh
. "$root/bench/display.sh"
usage="usage: bench/versus.sh OTHER_PROGRAM [--rounds N] [--seconds S] [--cores LIST]"
[ $# -ge 1 ] || { echo "$usage" >&2; exit 2; }
other=$(realpath "$1")
shift
[ -x "$other" ] || { echo "bench/versus.sh: $other is not an executable" >&2; exit 2; }
rounds=8
seconds=5
cores=""
while [ $# -gt 0 ]; do
  case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done
rounds=$(( (rounds + 3) / 4 * 4 ))
cd "$root"
build_bench lumaveth frame_probe
bin="$root/build-bench"
tools="$bin/bench"
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
pin_to_cores "$cores"
export LUMAVETH_PROBE_WINDOW="1 $seconds"

start_xvfb 1700x700
for round in $(seq "$rounds"); do
  thisDir=$(make_dir "this$round")
  otherDir=$(make_dir "other$round")
  if [ $((round % 2)) -eq 1 ]; then
    start_program "$thisDir"; this=$program
    start_program "$otherDir" "" "$other"; that=$program
  else
    start_program "$otherDir" "" "$other"; that=$program
    start_program "$thisDir"; this=$program
  fi
  thisWindow=$(window_of "$this")
  thatWindow=$(window_of "$that")
  left=$thisWindow right=$thatWindow
  if [ $(((round - 1) / 2 % 2)) -eq 1 ]; then left=$thatWindow right=$thisWindow; fi
  move_window "$left" 20 30 || true
  move_window "$right" 860 30 || true
  sleep $((seconds + 3))
  quit_with_escape "$this" "$thisWindow" || true
  quit_with_escape "$that" "$thatWindow" || true
done

PYTHONPATH="$root/bench" python3 - "$work" "$rounds" "$other" <<'PY'
import statistics, sys
import frame_stats
work, rounds, other = sys.argv[1], int(sys.argv[2]), sys.argv[3]
print(f"this tree's program / {other}, side by side (odd rounds started this one first; rounds 3, 4, "
      "7, 8, ... had it on the right):")
pairs = [(f"{work}/this{i}/probe.txt", f"{work}/other{i}/probe.txt") for i in range(1, rounds + 1)]
frame_stats.side_by_side(pairs)
# The same frame rates by the side this one was drawn on (rounds 3, 4, 7, 8, ... on the right).
sides = {"left": [], "right": []}
for i, (one, other_path) in enumerate(pairs, 1):
    a, b = frame_stats.read_window(one), frame_stats.read_window(other_path)
    if a is not None and b is not None:
        sides["right" if (i - 1) // 2 % 2 == 1 else "left"].append(a[0] / a[1] / (b[0] / b[1]))
for side, values in sides.items():
    if values:
        print(f"frames per second with this one on the {side}: median {statistics.median(values):.3f} "
              f"over {len(values)} rounds")
PY
