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

# window_of PID: the id of the Lumaveth window that process made, once it is viewable.
window_of() {
  local id
  for _ in $(seq 200); do
    for id in $(xdotool search --name '^Lumaveth$' 2>/dev/null || true); do
      if [ "$(xdotool getwindowpid "$id" 2>/dev/null || true)" = "$1" ] &&
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.05
  done
}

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

python3 - "$work" "$rounds" "$other" <<'PY'
import statistics, sys
work, rounds, other = sys.argv[1], int(sys.argv[2]), sys.argv[3]
def window(path):
    try:
        for line in open(path):
            f = line.split()
            if f[0] == "window": return int(f[2]), float(f[4]), float(f[6]), float(f[8])
    except OSError:
        pass
    return None
names = ("frames per second", "CPU time per frame", "main thread's CPU time per frame")
figures = {name: [] for name in names}
sides = {"left": [], "right": []}
print(f"this tree's program / {other}, side by side (odd rounds started this one first; rounds 3, 4, "
      "7, 8, ... had it on the right):")
for i in range(1, rounds + 1):
    a, b = window(f"{work}/this{i}/probe.txt"), window(f"{work}/other{i}/probe.txt")
    if a is None or b is None:
        print(f"  round {i}: ended before its measured window closed")
        continue
    ratios = (a[0] / a[1] / (b[0] / b[1]), (a[2] / a[0]) / (b[2] / b[0]), (a[3] / a[0]) / (b[3] / b[0]))
    for name, ratio in zip(names, ratios): figures[name].append(ratio)
    sides["right" if (i - 1) // 2 % 2 == 1 else "left"].append(ratios[0])
    print(f"  round {i}: {a[0] / a[1]:.1f} / {b[0] / b[1]:.1f} fps, main thread {a[3] / a[0] * 1e6:.1f} / "
          f"{b[3] / b[0] * 1e6:.1f} us per frame; ratios " + ", ".join(f"{r:.3f}" for r in ratios))
for name, values in figures.items():
    if values:
        print(f"{name}: median {statistics.median(values):.3f} (lowest {min(values):.3f}, highest {max(values):.3f})")
for side, values in sides.items():
    if values:
        print(f"frames per second with this one on the {side}: median {statistics.median(values):.3f} "
              f"over {len(values)} rounds")
PY
