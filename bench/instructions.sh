#!/usr/bin/env bash
# Counts the instructions one frame costs the program and the plain OpenGL yardstick
# (bench/reference_gl), under valgrind's callgrind: a figure that a busy shared machine does not
# move, where frame rates and CPU times do. Each runs twice, a short and a long while, with
# llvmpipe on 2 threads and Mesa's shader cache off (both runs then compile the same shaders);
# the difference of the two runs' instructions over the difference of their frames is the cost of
# one frame: in all threads, on the main thread (the GL calls, llvmpipe's vertex work and binning)
# and, on the main thread, by library, the program's own code included.
# Usage: bench/instructions.sh [--seconds S]   (the long runs draw about 2 S seconds; default 20)
# Takes about 2 minutes (the program and the yardstick run side by side, 10 to 50 times slower).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/display.sh"
seconds=20
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    *) echo "usage: bench/instructions.sh [--seconds S]" >&2; exit 2 ;;
  esac
done
cd "$root"
build_bench lumaveth reference_gl
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT

start_xvfb 1280x1024
pids+=("$xvfb_pid")
export LP_NUM_THREADS=2 MESA_SHADER_CACHE_DISABLE=true
grind=(valgrind --tool=callgrind --separate-threads=yes)

# The yardstick's two runs, side by side with the program's (they draw in windows of their own).
references=()
for length in short long; do
  duration=$([ $length = short ] && echo "$seconds" || echo $((2 * seconds)))
  "${grind[@]}" --callgrind-out-file="$work/reference-$length.%p" "build-bench/bench/reference_gl" \
    "$root/data/Earth.JPG" "$duration" >/dev/null 2>&1 &
  pids+=($!)
  references+=($!)
done

# The program's two runs one after the other, so that Esc reaches the one window there is. Its
# first frame comes a while after the window shows (llvmpipe compiles the shaders under valgrind).
for length in short long; do
  duration=$([ $length = short ] && echo "$seconds" || echo $((2 * seconds)))
  mkdir -p "$work/$length/data"
  printf 'width=800\nheight=600\nfullscreen=n\ncolorbit=32\n' >"$work/$length/data/init.txt"
  cp data/Earth.JPG "$work/$length/data/"
  (cd "$work/$length" && exec "${grind[@]}" --callgrind-out-file="$work/program-$length.%p" \
    "$root/build-bench/lumaveth" >/dev/null 2>&1) &
  program=$!
  window=$(wait_for_window 120)
  sleep $((duration + 20))
  quit_with_escape "$program" "$window" 60 2 || true
done
wait "${references[@]}" || true

python3 - "$work" <<'PY'
import glob, re, sys
work = sys.argv[1]

def parse(path):
    """Total instructions of one thread's file, instructions by library, and calls by name."""
    names, calls, by_object, total = {}, {}, {}, 0
    obj_names, current_obj, pending = {}, "?", None
    for line in open(path, errors="replace"):
        if line.startswith(("summary:", "totals:")):
            total = int(line.split()[1])
        elif line.startswith(("ob=", "cob=")):
            # Objects are named where first seen, in an ob= or a cob= line, and by number after.
            m = re.match(r"c?ob=\((\d+)\)(?: (.*))?", line)
            if m.group(2): obj_names[m.group(1)] = m.group(2).strip().split("/")[-1]
            if line.startswith("ob="): current_obj = obj_names.get(m.group(1), "?")
        elif line.startswith("fn="):
            m = re.match(r"fn=\((\d+)\)(?: (.*))?", line)
            if m.group(2): names[m.group(1)] = m.group(2).strip()
        elif line.startswith("cfn="):
            m = re.match(r"cfn=\((\d+)\)(?: (.*))?", line)
            if m.group(2): names[m.group(1)] = m.group(2).strip()
            pending = names.get(m.group(1))
        elif line.startswith("calls="):
            if pending: calls[pending] = calls.get(pending, 0) + int(line.split("=")[1].split()[0])
            pending = "skip-cost"
        elif line[:1].isdigit() or line[:1] in "+-*":
            fields = line.split()
            if len(fields) >= 2 and pending != "skip-cost":
                by_object[current_obj] = by_object.get(current_obj, 0) + int(fields[1])
            if pending == "skip-cost": pending = None
    return total, by_object, calls

def run(prefix, frame_call):
    files = [f for f in glob.glob(f"{work}/{prefix}.*") if re.search(r"-\d+$", f)]
    parsed = {f: parse(f) for f in files}
    # The process that drew: the one whose main thread presented frames.
    mains = [f for f in files if f.endswith("-01") and parsed[f][2].get(frame_call, 0) > 0]
    if not mains: sys.exit(f"{prefix}: no frames found")
    main = mains[0]
    pid = main[: -len("-01")]
    threads = [f for f in files if f.startswith(pid + "-")]
    return {"frames": parsed[main][2][frame_call], "all": sum(parsed[f][0] for f in threads),
            "main": parsed[main][0], "objects": parsed[main][1]}

present = "d3d8gl::GlDevice::Present(tagRECT const*, tagRECT const*, HWND__*, _RGNDATA const*)"
figures = {}
for who, call in (("program", present), ("reference", "SDL_GL_SwapWindow")):
    short, long = run(f"{who}-short", call), run(f"{who}-long", call)
    frames = long["frames"] - short["frames"]
    if frames <= 0: sys.exit(f"{who}: the long run drew no more frames than the short one")
    figures[who] = {"frames": frames, "all": (long["all"] - short["all"]) / frames,
                    "main": (long["main"] - short["main"]) / frames,
                    "objects": {k: (long["objects"].get(k, 0) - short["objects"].get(k, 0)) / frames
                                for k in set(long["objects"]) | set(short["objects"])}}
p, r = figures["program"], figures["reference"]
print(f"instructions per frame (800 x 600 windowed, llvmpipe on 2 threads; {p['frames']} and "
      f"{r['frames']} frames apart)")
print(f"{'':32}{'program':>14}{'reference_gl':>14}{'ratio':>8}")
# A shader variant compiled late in one run and not the other shows as LLVM's work on the main
# thread: the row without it is the frame's own.
for figure in (p, r):
    figure["frame"] = figure["main"] - figure["objects"].get("libLLVM-15.so.1", 0)
for key, label in (("all", "all threads"), ("main", "main thread"), ("frame", "main thread without LLVM")):
    print(f"{label:32}{p[key]:14,.0f}{r[key]:14,.0f}{p[key] / r[key]:8.4f}")
print("main thread by library:")
names = sorted(set(p["objects"]) | set(r["objects"]), key=lambda k: -max(p["objects"].get(k, 0), r["objects"].get(k, 0)))
for name in names[:8]:
    a, b = p["objects"].get(name, 0), r["objects"].get(name, 0)
    if max(a, b) < 1000 or name.startswith("libLLVM"): continue
    label = {"lumaveth": "lumaveth (the program)", "reference_gl": "reference_gl (itself)", "???": "compiled shaders"}.get(name, name)
    print(f"  {label:30}{a:14,.0f}{b:14,.0f}")
PY
