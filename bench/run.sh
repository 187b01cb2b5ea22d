#!/usr/bin/env bash
# Benchmarks the real program on a virtual display against a plain OpenGL yardstick, in PAIRS run
# back to back (the two take turns in which goes first), so that a slow spell of a shared machine
# weighs on both runs of a pair alike; each figure is the median of the pairs' ratios, with the
# lowest, the highest and the interval that holds the true median with at least 90 % probability:
#   - frames per second at 800 x 600 windowed, against bench/reference_gl (the same 20 strips, the
#     same trilinear mip-mapped texture and a line of blended text in plain OpenGL);
#   - CPU time per frame of the whole process (all threads, llvmpipe's included: utime + stime
#     from /proc/PID/stat over the measured window, divided by its frames);
#   - peak resident memory, windowed and at 1024 x 768 fullscreen (the yardstick fullscreen too);
#   - the time from process start to the first presented frame, against the time to decode
#     data/Earth.JPG and build its mip chain alone (bench/texture_decode);
#   - heap allocations per frame on the main thread: by the program and the platform stand-in
#     (called from the executable) and in all (the system libraries included), over frames with
#     and without keys held (H and P for a second after the measured window);
#   - the time of one F12 frame at 1024 x 768 fullscreen;
#   - frames per second and CPU time per frame side by side: program and yardstick drawing at the
#     same time in windows next to each other, so that whatever else the machine does weighs on
#     both alike (back-to-back pairs move by a fifth on a busy machine, these by a few hundredths);
#     the rounds take turns in which starts first and, every second round, in which window is on
#     the left; beside them the CPU time per frame of the main
#     thread alone (the GL calls and the driver's vertex work and binning, which the rasterizer
#     threads wait for).
# Both run under the same preloaded probe (bench/frame_probe.cpp), which measures them alike.
# Usage: bench/run.sh [--pairs N] [--side N] [--seconds S] [--cores LIST] [--same-buffers]
#   --pairs N     windowed pairs (default 9); fullscreen pairs are a third of them, at least 3
#   --side N      side-by-side rounds (default 8; rounded up to a multiple of 4)
#   --seconds S   length of each measured window (default 5), after 1 second of warming up
#   --cores LIST  run both on these CPUs only (taskset -c LIST) with as many llvmpipe threads
#                 (LP_NUM_THREADS), e.g. --cores 0,1 for a 2-core machine
#   --same-buffers  the yardstick asks for the stand-in's window attributes and clears as the
#                 device does (the layers' own overhead) instead of being the plain program
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/display.sh
. "$root/bench/display.sh"
pairs=9
side_rounds=8
seconds=5
cores=""
while [ $# -gt 0 ]; do
  case $1 in
    --pairs) pairs=$2; shift 2 ;;
    --side) side_rounds=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    --same-buffers) yardstick=(--same-buffers); shift ;;
    *) echo "usage: bench/run.sh [--pairs N] [--side N] [--seconds S] [--cores LIST] [--same-buffers]" >&2; exit 2 ;;
  esac
done
warmup=1
# The rounds come in fours, so that each of the four orders (who starts first, who is on the left)
# weighs alike: with 10 rounds the program would be on the left in 6 of them.
side_rounds=$(( (side_rounds + 3) / 4 * 4 ))
cd "$root"
build_bench lumaveth frame_probe reference_gl texture_decode
bin="$root/build-bench"
tools="$bin/bench"
work=$(mktemp -d)
# Whatever ends the run, nothing it started stays: the displays, a program, a yardstick.
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

pin_to_cores "$cores"
export LUMAVETH_PROBE_WINDOW="$warmup $seconds"

# run_program DIR SECONDS [F12_AT]: runs the program in DIR under the probe for SECONDS after its
# window shows; with F12_AT, F12 is held briefly at F12_AT seconds, else H and P are held for a
# second at the end, after the measured window. Esc at the end.
run_program() {
  local dir=$1 duration=$2 f12=${3:-}
  start_program "$dir"
  local window
  window=$(wait_for_window 10)
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  if [ -n "$f12" ]; then
    sleep "$f12"
    xdotool keydown F12; sleep 0.15; xdotool keyup F12
    sleep "$(awk "BEGIN{print $duration - $f12}")"
  else
    sleep "$duration"
    # Frames with key events, the help panel and the wireframe count in the allocations too.
    xdotool keydown H; sleep 0.5; xdotool keydown P; sleep 0.5; xdotool keyup P; xdotool keyup H
  fi
  quit_with_escape "$program" "$window"
}

run_reference() {  # run_reference OUT SECONDS [WIDTH HEIGHT [fullscreen]]
  start_reference "$@"
  wait "$reference"
}

# The program's measured window closes warmup + seconds after its first frame, which comes a
# little after its window shows (more than a second later on a busy machine).
program_seconds=$(awk "BEGIN{print $warmup + $seconds + 2}")
reference_seconds=$(awk "BEGIN{print $warmup + $seconds + 0.3}")
fullscreen_pairs=$(( pairs / 3 > 3 ? pairs / 3 : 3 ))

start_xvfb 1280x1024
for pair in $(seq "$pairs"); do
  dir=$(make_dir "windowed$pair" 'width=800\nheight=600\nfullscreen=n\ncolorbit=32\n')
  if [ $((pair % 2)) -eq 1 ]; then
    run_program "$dir" "$program_seconds"
    run_reference "$dir/reference.txt" "$reference_seconds"
  else
    run_reference "$dir/reference.txt" "$reference_seconds"
    run_program "$dir" "$program_seconds"
  fi
done

start_xvfb 1024x768
for pair in $(seq "$fullscreen_pairs"); do
  dir=$(make_dir "fullscreen$pair" 'width=1024\nheight=768\nfullscreen=y\ncolorbit=32\nsynchronization=n\n')
  run_program "$dir" 4 2
  run_reference "$dir/reference.txt" 4 1024 768 fullscreen
done

# Side by side: both start together and draw next to each other; the yardstick draws a second
# longer, so that the program's measured window lies inside its run. Which starts first changes
# every round and which window is on the left every second round: either can weigh on a round's
# ratio by a percent or two, the same way in every round if it stayed put.
start_xvfb 1700x700
for round in $(seq "$side_rounds"); do
  dir=$(make_dir "side$round" 'width=800\nheight=600\nfullscreen=n\ncolorbit=32\n')
  side_seconds=$(awk "BEGIN{print $reference_seconds + 1}")
  if [ $((round % 2)) -eq 1 ]; then
    start_program "$dir"
    start_reference "$dir/reference.txt" "$side_seconds"
  else
    start_reference "$dir/reference.txt" "$side_seconds"
    start_program "$dir"
  fi
  place_side_by_side "$round"
  sleep "$program_seconds"
  wait "$reference"
  quit_with_escape "$program" "$window"
done
decode=$("$tools/texture_decode" "$root/data/Earth.JPG" 7)

python3 - "$work" "$pairs" "$fullscreen_pairs" "$decode" "${cores:-all $(nproc)}" "$side_rounds" \
  "reference_gl${yardstick[*]:+ ${yardstick[*]}}" <<'PY'
import math, sys, statistics
work, pairs, fpairs, decode, cores = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5]
side_rounds = int(sys.argv[6])
yard = sys.argv[7]
def probe(path):
    p = {"frames": [], "rss": 0, "window": None}
    for line in open(path):
        f = line.split()
        if f[0] == "frame": p["frames"].append((float(f[1]), int(f[2]), int(f[3]), f[4] == "1"))
        elif f[0] == "peak_rss_kb": p["rss"] = int(f[1])
        elif f[0] == "window": p["window"] = (int(f[2]), float(f[4]), float(f[6]), float(f[8]))
    return p
def median_interval(values, level=0.9):
    # Where the true median lies, free of any assumption about the spread: between the k-th lowest
    # and the k-th highest of n values with probability 1 - 2 P(Binomial(n, 1/2) < k); the
    # narrowest such pair that still holds it with at least the level given. None for too few.
    n, xs, found = len(values), sorted(values), None
    for k in range(1, n // 2 + 1):
        cover = 1 - 2 * sum(math.comb(n, i) for i in range(k)) / 2 ** n
        if cover >= level:
            found = (xs[k - 1], xs[n - k], cover)
    return found
def spread(values, digits=3):
    text = f"median {statistics.median(values):.{digits}f} (lowest {min(values):.{digits}f}, highest {max(values):.{digits}f}"
    interval = median_interval(values)
    if interval:
        text += f"; the median within {interval[0]:.{digits}f} to {interval[1]:.{digits}f} at {interval[2]:.0%}"
    return text + ")"
win = [(probe(f"{work}/windowed{i}/probe.txt"), probe(f"{work}/windowed{i}/reference.txt")) for i in range(1, pairs + 1)]
# A pair where either run ended before its measured window closed counts for memory only.
measured = [(a, b) for a, b in win if a["window"] and b["window"]]
if len(measured) < len(win):
    print(f"{len(win) - len(measured)} of {len(win)} pairs ended before their measured window closed")
full = [(probe(f"{work}/fullscreen{i}/probe.txt"), probe(f"{work}/fullscreen{i}/reference.txt")) for i in range(1, fpairs + 1)]
fps = lambda p: p["window"][0] / p["window"][1]
cpu = lambda p: p["window"][2] / p["window"][0] * 1000  # ms per frame
main_cpu = lambda p: p["window"][3] / p["window"][0] * 1e6  # microseconds per frame
mib = lambda p: p["rss"] / 1024
rows = []
def figure(name, values, unit, fmt="{:.1f}"):
    own = [values(a) for a, _ in pairs_of]
    ref = [values(b) for _, b in pairs_of]
    ratios = [a / b for a, b in zip(own, ref)]
    rows.append((name, f"{fmt.format(statistics.median(own))} {unit}", f"{fmt.format(statistics.median(ref))} {unit}",
                 spread(ratios)))
pairs_of = measured
figure("frames per second, 800 x 600 windowed", fps, "")
figure("CPU time per frame, all threads", cpu, "ms", "{:.3f}")
# Each pair's own figures, in the order run (odd pairs ran the program first).
pair_lines = [f"  pair {i}: {fps(a):.1f} / {fps(b):.1f} fps, {cpu(a):.2f} / {cpu(b):.2f} ms per frame"
              for i, (a, b) in enumerate(win, 1) if a["window"] and b["window"]]
pairs_of = win
figure("peak resident memory, windowed", mib, "MiB")
pairs_of = full
figure("peak resident memory, 1024 x 768 fullscreen", mib, "MiB")
side = [(probe(f"{work}/side{i}/probe.txt"), probe(f"{work}/side{i}/reference.txt")) for i in range(1, side_rounds + 1)]
pairs_of = [(a, b) for a, b in side if a["window"] and b["window"]]
if len(pairs_of) < len(side):
    print(f"{len(side) - len(pairs_of)} of {len(side)} side-by-side rounds ended before their measured window closed")
if pairs_of:
    figure("frames per second, side by side", fps, "")
    figure("CPU time per frame, side by side", cpu, "ms", "{:.3f}")
    figure("main thread's CPU time per frame, side by side", main_cpu, "us")
print(f"{pairs} windowed pairs, {fpairs} fullscreen pairs, {side_rounds} side-by-side rounds, cores: {cores}, "
      f"yardstick: {yard}")
w = max(len(r[0]) for r in rows)
print(f"{'figure':<{w}}  {'program':>12}  {'reference_gl':>12}  ratio program / reference_gl")
for r in rows:
    print(f"{r[0]:<{w}}  {r[1]:>12}  {r[2]:>12}  {r[3]}")
print("windowed pairs, program / reference_gl:")
print("\n".join(pair_lines))
if side:
    print("side-by-side rounds, program / reference_gl (odd rounds started the program first; "
          "rounds 3, 4, 7, 8, ... had the program on the right):")
    for i, (a, b) in enumerate(side, 1):
        if a["window"] and b["window"]:
            print(f"  round {i}: {fps(a):.1f} / {fps(b):.1f} fps, {cpu(a):.2f} / {cpu(b):.2f} ms per frame, "
                  f"main thread {main_cpu(a):.1f} / {main_cpu(b):.1f} us per frame")
    # The shared X server weighs on the two windows unevenly by where they are: the frame rate's
    # ratio by the program's side, each side's rounds alone.
    for label, right in (("left", False), ("right", True)):
        ratios = [fps(a) / fps(b) for i, (a, b) in enumerate(side, 1)
                  if a["window"] and b["window"] and ((i - 1) // 2 % 2 == 1) == right]
        if ratios:
            print(f"  frames per second with the program on the {label}: {spread(ratios)} over {len(ratios)} rounds")
decode_ms = float(decode.split()[1])
first_ms = statistics.median(a["frames"][0][0] * 1000 for a, _ in win)
plain = [f for a, _ in win for f in a["frames"][5:] if not f[3]]
ref_plain = [f for _, b in win for f in b["frames"][5:]]
own = sum(f[2] for f in plain); total = sum(f[1] for f in plain)
print(f"process start to first presented frame: {first_ms:.1f} ms; decode + mip chain {decode_ms:.1f} ms; "
      f"ratio {first_ms / decode_ms:.2f}")
print(f"heap allocations per frame by the program and the stand-in: {own / len(plain):.3f} "
      f"(total {own} over {len(plain)} frames, keys, help panel and wireframe included)")
print(f"heap allocations per frame on the main thread in all: {total / len(plain):.1f}; "
      f"reference_gl {sum(f[1] for f in ref_plain) / max(1, len(ref_plain)):.1f}")
shots, normal = [], []
for a, _ in full:
    fr = a["frames"]
    for i in range(1, len(fr)):
        d = (fr[i][0] - fr[i - 1][0]) * 1000
        (shots if fr[i][3] else normal if i > 5 else []).append(d)
if shots:
    print(f"F12 frame at 1024 x 768 fullscreen: {statistics.median(shots):.1f} ms "
          f"(plain frame {statistics.median(normal):.2f} ms, {len(shots)} screenshots)")
PY
