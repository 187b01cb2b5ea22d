#!/usr/bin/env bash
# The frame that writes a screenshot against a plain one: the program fullscreen at 1024 x 768 with
# F12 held for a few seconds (a screenshot in every frame), under the preloaded probe
# (bench/frame_probe.cpp), which notes each swap and which frames wrote a screenshot. Prints for
# each run the median interval of the frames with a screenshot and of those without, and their
# ratio; with --versus, runs of another build take turns with this tree's.
# Usage: bench/screenshot.sh [--runs N] [--hold S] [--cores LIST] [--versus OTHER_PROGRAM]
#   --runs N       runs of each program (default 5)
#   --hold S       seconds F12 is held in each run (default 2), after 2 seconds without
#   --cores LIST   the program, the virtual display and the run on these CPUs only (taskset -c LIST),
#                  llvmpipe with as many threads
#   --versus PATH  another build of the program, run in turns with this tree's
# shellcheck disable=SC2034,SC2154  # globals of bench/display.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/display.sh"
usage="usage: bench/screenshot.sh [--runs N] [--hold S] [--cores LIST] [--versus OTHER_PROGRAM]"
runs=5
hold=2
cores=""
other=""
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --hold) hold=$2; shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    --versus) other=$(realpath "$2"); shift 2 ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done
cd "$root"
build_bench lumaveth frame_probe
bin="$root/build-bench"
tools="$bin/bench"
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
pin_to_cores "$cores"
# The X server reads the screen for each screenshot: it, and all the run, on the same cores.
if [ -n "$cores" ]; then taskset -p -c "$cores" $$ >/dev/null; fi
start_xvfb 1024x768

programs=("$bin/lumaveth")
[ -n "$other" ] && programs+=("$other")
for run in $(seq "$runs"); do
  for p in "${!programs[@]}"; do
    dir=$(make_dir "run$run.$p" 'width=1024\nheight=768\nfullscreen=y\ncolorbit=32\nsynchronization=n\n')
    start_program "$dir" "" "${programs[$p]}"
    window=$(wait_for_window 10)
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    sleep 2
    xdotool keydown F12; sleep "$hold"; xdotool keyup F12
    sleep 0.5
    quit_with_escape "$program" "$window" || true
    rm -f "$dir"/screen*.bmp
  done
done

PYTHONPATH="$root/bench" python3 - "$work" "$runs" "${#programs[@]}" "${other:-}" <<'PY'
import statistics, sys
import frame_stats
work, runs, count, other = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
for p, name in enumerate(["this tree", other][:count]):
    ratios = []
    for run in range(1, runs + 1):
        frames = frame_stats.read_frames(f"{work}/run{run}.{p}/probe.txt", screenshots=True)
        shot, plain = [], []
        # The first frames (shaders compiled, the texture's first use) are left out.
        for (before, _), (time, wrote) in zip(frames[5:], frames[6:]):
            (shot if wrote else plain).append((time - before) * 1000)
        if not shot or not plain:
            print(f"{name}, run {run}: no frame with a screenshot")
            continue
        a, b = statistics.median(shot), statistics.median(plain)
        ratios.append(a / b)
        print(f"{name}, run {run}: frame with a screenshot {a:.2f} ms ({len(shot)}), plain {b:.2f} ms, ratio {a / b:.2f}")
    if ratios:
        print(f"{name}: ratio median {statistics.median(ratios):.2f} (lowest {min(ratios):.2f}, highest {max(ratios):.2f})")
PY
