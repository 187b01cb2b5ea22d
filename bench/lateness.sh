#!/usr/bin/env bash
# Whether frames come on time while the machine does other work: the program and its yardstick
# (bench/reference_gl, or another build of the program with --versus) drawing side by side at
# 800 x 600 windowed, so that the load weighs on both alike, each under the preloaded probe
# (bench/frame_probe.cpp), which notes the time of every swap. Three loads a user makes, each on
# the cores both may run on:
#   alone   nothing else started;
#   spin    a busy loop for each of those cores;
#   build   a parallel build in a loop: make -jN compiling small C files, many short processes.
# For each load the intervals between frames of all its rounds are pooled, for each program: frames
# per second, the median interval, p99, p99.9, the longest, and how many were more than twice and
# four times the median; then the program's figures over the yardstick's. The rounds take turns in
# which starts first and, every second round, in which window is on the left.
# Usage: bench/lateness.sh [--rounds N] [--seconds S] [--cores LIST] [--loads "alone spin build"]
#                          [--versus OTHER_PROGRAM]
#   --rounds N     side-by-side rounds for each load (default 4; rounded up to a multiple of 4)
#   --seconds S    length of each measured window (default 5), after 1 second of warming up
#   --cores LIST   both programs and the load on these CPUs only (taskset -c LIST), llvmpipe with as
#                  many threads (LP_NUM_THREADS); the X server is not held
#   --loads LIST   the loads to run, of alone, spin and build (default all three)
#   --versus PATH  another build of the program instead of the yardstick
# shellcheck disable=SC2016,SC2034,SC2154  # make's own expansions; globals of bench/display.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/display.sh"
usage='usage: bench/lateness.sh [--rounds N] [--seconds S] [--cores LIST] [--loads "alone spin build"] [--versus OTHER_PROGRAM]'
rounds=4
seconds=5
cores=""
loads="alone spin build"
other=""
while [ $# -gt 0 ]; do
  case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    --loads) loads=$2; shift 2 ;;
    --versus) other=$(realpath "$2"); shift 2 ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done
for load in $loads; do
  case $load in alone | spin | build) ;; *) echo "$usage" >&2; exit 2 ;; esac
done
if [ -n "$other" ] && [ ! -x "$other" ]; then
  echo "bench/lateness.sh: $other is not an executable" >&2
  exit 2
fi
rounds=$(( (rounds + 3) / 4 * 4 ))
warmup=1
cd "$root"
build_bench lumaveth frame_probe reference_gl
bin="$root/build-bench"
tools="$bin/bench"
work=$(mktemp -d)
loaders=()
stop_load() {
  local leader
  for leader in "${loaders[@]}"; do kill -- "-$leader" 2>/dev/null || true; done
  for leader in "${loaders[@]}"; do wait "$leader" 2>/dev/null || true; done
  loaders=()
}
# Whatever ends the run, nothing it started stays: the loads, the displays, the programs.
trap 'stop_load; kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

pin_to_cores "$cores"
allowed=${cores:-0-$(($(nproc) - 1))}
count=$(taskset -c "$allowed" nproc)
export LUMAVETH_PROBE_WINDOW="$warmup $seconds"

# The parallel build: small C files, each a short compiler process, built again and again.
mkdir -p "$work/build"
for i in $(seq 48); do
  cat >"$work/build/unit$i.c" <<EOF
#include <stdio.h>
#include <string.h>
struct record { char name[32]; double weight; int count; };
static int compare(const struct record* a, const struct record* b) { return strcmp(a->name, b->name); }
double unit$i(struct record* records, int n) {
  double total = 0;
  for (int k = 0; k < n; ++k) {
    for (int j = k + 1; j < n; ++j)
      if (compare(&records[j], &records[k]) < 0) { struct record t = records[k]; records[k] = records[j]; records[j] = t; }
    total += records[k].weight * records[k].count;
    snprintf(records[k].name, sizeof records[k].name, "%d:%.2f", k, total);
  }
  return total;
}
EOF
done
printf 'objects := $(patsubst %%.c,%%.o,$(wildcard *.c))\nall: $(objects)\n%%.o: %%.c\n\tcc -O2 -c $< -o $@\n' \
  >"$work/build/Makefile"

# start_load NAME: the load on the allowed cores, each part in a process group of its own.
start_load() {
  case $1 in
    alone) ;;
    spin)
      for _ in $(seq "$count"); do
        setsid taskset -c "$allowed" bash -c 'while :; do :; done' &
        loaders+=($!)
      done
      ;;
    build)
      setsid taskset -c "$allowed" bash -c "cd '$work/build' && while :; do make -s -B -j$count >/dev/null 2>&1; done" &
      loaders+=($!)
      ;;
  esac
}

# One round: both drawing at once, the program's window and the other's next to each other.
run_round() {  # run_round DIR ROUND
  local dir=$1 round=$2 this that thisWindow thatWindow left right
  local side_seconds
  side_seconds=$(awk "BEGIN{print $warmup + $seconds + 1.3}")
  if [ $((round % 2)) -eq 1 ]; then
    start_program "$dir"; this=$program
  fi
  if [ -n "$other" ]; then
    mkdir -p "$dir/other"
    cp -r "$dir/data" "$dir/other/"
    start_program "$dir/other" "$dir/reference.txt" "$other"; that=$program
  else
    start_reference "$dir/reference.txt" "$side_seconds"; that=$reference
  fi
  if [ $((round % 2)) -eq 0 ]; then
    start_program "$dir"; this=$program
  fi
  if [ -n "$other" ]; then
    thisWindow=$(window_of "$this")
    thatWindow=$(window_of "$that")
    left=$thisWindow right=$thatWindow
    if [ $(((round - 1) / 2 % 2)) -eq 1 ]; then left=$thatWindow right=$thisWindow; fi
    move_window "$left" 20 30 || true
    move_window "$right" 860 30 || true
    sleep "$(awk "BEGIN{print $warmup + $seconds + 2}")"
    quit_with_escape "$that" "$thatWindow" || true
  else
    place_side_by_side "$round"
    thisWindow=$window
    sleep "$(awk "BEGIN{print $warmup + $seconds + 2}")"
    wait "$that" || true
  fi
  quit_with_escape "$this" "$thisWindow" || true
}

start_xvfb 1700x700
for load in $loads; do
  start_load "$load"
  sleep 1
  for round in $(seq "$rounds"); do
    dir=$(make_dir "$load$round")
    run_round "$dir" "$round"
  done
  stop_load
done

PYTHONPATH="$root/bench" python3 - "$work" "$rounds" "$seconds" "$warmup" "$loads" "${cores:-all $(nproc)}" \
  "${other:-reference_gl}" <<'PY'
import statistics, sys
import frame_stats
work, rounds, seconds, warmup, loads, cores, yard = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), \
    float(sys.argv[4]), sys.argv[5].split(), sys.argv[6], sys.argv[7]
names = ("fps", "p50", "p99", "p99.9", "max", "over 2x", "over 4x")
print(f"frame intervals at the swap, ms: Lumaveth / {yard}, {rounds} side-by-side rounds of {seconds:g} s "
      f"a load, pooled; cores: {cores}")
print(f"{'load':<6} {'':>8} " + " ".join(f"{n:>9}" for n in names) + "   fps ratio by round")
for load in loads:
    own, ref, fps_ratios = [], [], []
    for i in range(1, rounds + 1):
        a = frame_stats.window_intervals(frame_stats.read_frames(f"{work}/{load}{i}/probe.txt"), warmup, seconds)
        b = frame_stats.window_intervals(frame_stats.read_frames(f"{work}/{load}{i}/reference.txt"), warmup, seconds)
        if a is None or b is None:
            print(f"{load}: round {i} ended before its measured window closed")
            continue
        own += a
        ref += b
        fps_ratios.append(len(a) / len(b))
    if not fps_ratios:
        continue
    total = seconds * len(fps_ratios)
    x, y = frame_stats.lateness(own, total), frame_stats.lateness(ref, total)
    fmt = lambda v: f"{v:9.0f}" if isinstance(v, int) else f"{v:9.2f}"
    print(f"{load:<6} {'Lumaveth':>8} " + " ".join(fmt(x[n]) for n in names))
    print(f"{'':<6} {'yardstck' if yard == 'reference_gl' else 'other':>8} " + " ".join(fmt(y[n]) for n in names))
    ratio = lambda n: x[n] / y[n] if y[n] else float("inf") if x[n] else 1.0
    print(f"{'':<6} {'ratio':>8} " + " ".join(f"{ratio(n):9.3f}" for n in names) +
          f"   median {statistics.median(fps_ratios):.3f} (lowest {min(fps_ratios):.3f}, highest {max(fps_ratios):.3f})")
    met = ratio("p99") <= 1.05 and ratio("max") <= 1.05 and ratio("fps") >= 1.0
    print(f"{'':<6} {'goal':>8} p99 and max at most 1.05 of the other's, frame rate at least 1.00: "
          f"{'met' if met else 'not met'}")
PY
