#!/usr/bin/env bash
# Where the main thread's time per frame goes, in the program and in the plain OpenGL yardstick
# (bench/reference_gl), drawing side by side: rounds as bench/run.sh's (the two take turns in
# which starts first and, every second round, in which is on the left), each with `perf record`
# sampling the two main threads' CPU time every 50 microseconds. The main thread is the one that
# presents the frames: its part of a frame (the GL calls, llvmpipe's vertex work and binning, the
# swap) is the one nothing runs beside, so its time per frame is what the frame rate follows.
# Prints the microseconds per frame of each library on the two main threads (the mean over the
# rounds), the program's own code by function, and the places in it where most samples fell: a
# sample falls on the instruction after the one the processor waited for, so a load there or a
# function's first instruction (code fetched from far) shows where its frame waits on memory.
# With --waits the rounds trace the two main threads' system calls (`perf trace -s`) instead, and
# it prints, for the rounds with the program on the left and on the right apart, each one's frame
# time and how long a frame its main thread waited in poll (for the X server's replies) and in
# futex (for its rasterizer threads).
# Usage: bench/profile.sh [--rounds N] [--seconds S] [--cores LIST] [--waits]
#   --rounds N    side-by-side rounds (default 6)
#   --seconds S   sampled seconds a round (default 15), after 2 seconds of drawing
#   --cores LIST  both run on these cores only, llvmpipe with as many threads (taskset)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/display.sh
. "$root/bench/display.sh"
rounds=6
seconds=15
cores=""
waits=""
usage="usage: bench/profile.sh [--rounds N] [--seconds S] [--cores LIST] [--waits]"
while [ $# -gt 0 ]; do
  case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    --waits) waits=1; shift ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done
cd "$root"
build_bench lumaveth frame_probe reference_gl
if ! perf record -q -e cpu-clock -o /dev/null -- true >/dev/null 2>&1; then
  echo "perf cannot sample here (kernel.perf_event_paranoid is $(cat /proc/sys/kernel/perf_event_paranoid))" >&2
  exit 1
fi
bin="$root/build-bench"
tools="$bin/bench"
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

pin_to_cores "$cores"
# The probe counts the frames of the sampled seconds (its window opens 2 s after the first frame).
export LUMAVETH_PROBE_WINDOW="2 $seconds"
duration=$(awk "BEGIN{print 2 + $seconds + 3}")

start_xvfb 1700x700
for round in $(seq "$rounds"); do
  dir=$(make_dir "round$round")
  if [ $((round % 2)) -eq 1 ]; then
    start_program "$dir" "$dir/program.txt"; start_reference "$dir/reference.txt" "$duration"
  else
    start_reference "$dir/reference.txt" "$duration"; start_program "$dir" "$dir/program.txt"
  fi
  place_side_by_side "$round"
  # Both main threads (a process's first thread has the process's id), from the probe's window on.
  sleep 2.5
  if [ -n "$waits" ]; then
    perf trace -s -t "$program,$reference" -o "$dir/trace.txt" -- sleep "$seconds" >/dev/null 2>&1 || true
  else
    perf record -q -e cpu-clock -c 50000 --per-thread -t "$program,$reference" -o "$dir/perf.data" \
      -- sleep "$seconds" >/dev/null 2>&1 || true
  fi
  echo "$program $reference" >"$dir/pids"
  wait "$reference" || true
  quit_with_escape "$program" "$window" || true
done

if [ -n "$waits" ]; then
  PYTHONPATH="$root/bench" python3 - "$work" "$rounds" "$seconds" "${cores:-all $(nproc)}" <<'PY'
import collections, re, statistics, sys
import frame_stats
work, rounds, seconds, cores = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), sys.argv[4]
def frame_rate(path):
    window = frame_stats.read_window(path)
    return window[0] / window[1] if window else None
# side -> [program, reference] -> list of (frame ms, poll ms, futex ms) a frame
sides = {"left": ([], []), "right": ([], [])}
for r in range(1, rounds + 1):
    d = f"{work}/round{r}"
    rates = (frame_rate(f"{d}/program.txt"), frame_rate(f"{d}/reference.txt"))
    try:
        pids = open(f"{d}/pids").read().split()
        text = open(f"{d}/trace.txt", errors="replace").read()
    except OSError:
        text = ""
    if None in rates or not text:
        print(f"round {r}: not measured (a run ended early or perf traced nothing)")
        continue
    side = "right" if (r - 1) // 2 % 2 == 1 else "left"
    for who, pid in enumerate(pids):
        # " name (PID), N events, ..." then one row a system call: name calls errors total(ms) ...
        part = re.search(r"\(" + pid + r"\), .*?\n\n(.*?)(?:\n\n|\Z)", text, re.S)
        totals = collections.Counter()
        for row in (part.group(1).splitlines() if part else []):
            f = row.split()
            if len(f) >= 4 and f[0] in ("poll", "futex"): totals[f[0]] += float(f[3])
        frames = rates[who] * seconds
        sides[side][who].append((1000 / rates[who], totals["poll"] / frames, totals["futex"] / frames))
print(f"the main threads' waits per frame, side by side (800 x 600 windowed, cores: {cores}), "
      "milliseconds, median of the rounds:")
print(f"  {'':42}{'frame':>8}{'poll':>8}{'futex':>8}")
for side, (program, reference) in sides.items():
    for name, rows in (("Lumaveth", program), ("reference_gl", reference)):
        if rows:
            print(f"  {name + ', program on the ' + side + f' ({len(rows)})':42}" +
                  "".join(f"{statistics.median(x[i] for x in rows):8.3f}" for i in range(3)))
PY
  exit 0
fi

for round in $(seq "$rounds"); do
  dir="$work/round$round"
  [ -s "$dir/perf.data" ] || continue
  perf report -i "$dir/perf.data" --sort pid,dso -n --stdio -q >"$dir/by_library.txt" 2>/dev/null || true
  perf script -i "$dir/perf.data" -F tid,ip,sym,symoff,dso >"$dir/samples.txt" 2>/dev/null || true
done

PYTHONPATH="$root/bench" python3 - "$work" "$rounds" "$seconds" "${cores:-all $(nproc)}" <<'PY'
import collections, re, sys
from frame_stats import read_window as window
work, rounds, seconds, cores = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), sys.argv[4]
period = 50e-6  # seconds of CPU time a sample

libraries = collections.defaultdict(lambda: [0.0, 0.0])
functions = collections.Counter()
places = collections.Counter()
totals = [0.0, 0.0]
used = 0
for r in range(1, rounds + 1):
    d = f"{work}/round{r}"
    program, reference = window(f"{d}/program.txt"), window(f"{d}/reference.txt")
    try:
        pids = open(f"{d}/pids").read().split()
        lines = open(f"{d}/by_library.txt").read().splitlines()
    except OSError:
        lines = []
    if not program or not reference or not lines:
        print(f"round {r}: not measured (a run ended early or perf recorded nothing)")
        continue
    used += 1
    # frames drawn in the sampled seconds, from each one's frame rate over the probe's window
    frames = {pids[0]: program[0] / program[1] * seconds, pids[1]: reference[0] / reference[1] * seconds}
    for line in lines:
        m = re.match(r"\s*[\d.]+%\s+(\d+)\s+(\d+):\S+\s+(.*?)\s*$", line)
        if not m or m.group(2) not in frames: continue
        name = m.group(3)
        if name.startswith("[JIT]"): name = "compiled shaders ([JIT])"
        if name in ("lumaveth", "reference_gl"): name = "own code (the program / the yardstick)"
        us = int(m.group(1)) * period / frames[m.group(2)] * 1e6
        side = 0 if m.group(2) == pids[0] else 1
        libraries[name][side] += us
        totals[side] += us
    for line in open(f"{d}/samples.txt", errors="replace"):
        f = line.split()
        if len(f) < 3 or f[0] != pids[0] or not f[-1].endswith("/lumaveth)"): continue
        place = " ".join(f[2:-1])
        function = re.sub(r"\+0x[0-9a-f]+$", "", place)
        functions[function] += period / frames[pids[0]] * 1e6
        places[place] += period / frames[pids[0]] * 1e6
if used == 0: sys.exit("no round was measured")
print(f"main thread's CPU time per frame by library, side by side, mean of {used} rounds "
      f"(800 x 600 windowed, cores: {cores}), microseconds:")
print(f"  {'':44}{'Lumaveth':>10}{'reference_gl':>14}{'difference':>12}")
print(f"  {'all':44}{totals[0] / used:10.1f}{totals[1] / used:14.1f}{(totals[0] - totals[1]) / used:12.1f}")
for name, (a, b) in sorted(libraries.items(), key=lambda kv: -max(kv[1]))[:12]:
    print(f"  {name[:44]:44}{a / used:10.1f}{b / used:14.1f}{(a - b) / used:12.1f}")
print("the program's own code by function, microseconds per frame:")
for name, us in functions.most_common(15):
    print(f"  {us / used:6.2f}  {name[:100]}")
print("the places in the program's own code where most samples fell, microseconds per frame:")
for name, us in places.most_common(15):
    print(f"  {us / used:6.2f}  {name[:100]}")
PY
