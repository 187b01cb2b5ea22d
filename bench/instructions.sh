#!/usr/bin/env bash
# Counts the instructions one frame costs the program and the plain OpenGL yardstick
# (bench/reference_gl), under valgrind's callgrind: a figure that a busy shared machine does not
# move, where frame rates and CPU times do. Each runs twice, a short and a long while, with
# llvmpipe on 2 threads and Mesa's shader cache off (both runs then compile the same shaders);
# the difference of the two runs' instructions over the difference of their frames is the cost of
# one frame: in all threads, on the main thread (the GL calls, llvmpipe's vertex work and binning)
# and, on the main thread, by library, the program's own code included.
# With --cache, callgrind also simulates this machine's caches per core (32 KiB L1 for
# instructions and for data, 512 KiB L2 as its last level) and the main thread's cache lines
# fetched from beyond L2 per frame are given by library: code or data that a frame's own work
# (binning 800 x 600 fills L2 several times over) has pushed out since the frame before; and for
# the program's own code, by function (the functions its layers' calls go through named as such).
# Usage: bench/instructions.sh [--seconds S] [--cache] [--same-buffers] [--program PATH]
#   (the long runs draw about 2 S seconds; default 20; --same-buffers: the yardstick with the
#   stand-in's window attributes and the device's clears, as bench/run.sh's; --program: another
#   build of the program instead of this tree's, for example one made with other flags)
# Takes about 2 minutes, 4 with --cache (the program and the yardstick run side by side, 10 to 50
# times slower).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/display.sh
. "$root/bench/display.sh"
seconds=20
cache=""
executable="$root/build-bench/lumaveth"
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --cache) cache=1; shift ;;
    --same-buffers) yardstick=(--same-buffers); shift ;;
    --program) executable=$(realpath "$2"); shift 2 ;;
    *) echo "usage: bench/instructions.sh [--seconds S] [--cache] [--same-buffers] [--program PATH]" >&2; exit 2 ;;
  esac
done
cd "$root"
build_bench lumaveth reference_gl
work=$(mktemp -d)
pids=()
stop_all() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap stop_all EXIT

start_xvfb 1280x1024
pids+=("$xvfb_pid")
export LP_NUM_THREADS=2 MESA_SHADER_CACHE_DISABLE=true
grind=(valgrind --tool=callgrind --separate-threads=yes)
if [ -n "$cache" ]; then
  grind+=(--cache-sim=yes "--I1=32768,8,64" "--D1=32768,8,64" "--LL=524288,8,64")
fi

# The yardstick's two runs, side by side with the program's (they draw in windows of their own).
references=()
for length in short long; do
  duration=$([ $length = short ] && echo "$seconds" || echo $((2 * seconds)))
  "${grind[@]}" --callgrind-out-file="$work/reference-$length.%p" "build-bench/bench/reference_gl" \
    "${yardstick[@]}" "$root/data/Earth.JPG" "$duration" >/dev/null 2>&1 &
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
    "$executable" >/dev/null 2>&1) &
  program=$!
  window=$(wait_for_window 120)
  sleep $((duration + 20))
  quit_with_escape "$program" "$window" 60 2 || true
done
wait "${references[@]}" || true

python3 - "$work" "$executable" <<'PY'
import glob, os, re, subprocess, sys
work, program = sys.argv[1], sys.argv[2]
own = os.path.basename(program)

def parse(path):
    """Total instructions of one thread's file, its events (instructions first, then the simulated
    cache misses when there are) by library and, for the program's own code, by function, and calls
    by name."""
    names, calls, by_object, by_function, total = {}, {}, {}, {}, 0
    current_fn = "?"
    obj_names, current_obj, pending, events = {}, "?", None, ["Ir"]
    for line in open(path, errors="replace"):
        if line.startswith("events:"):
            events = line.split()[1:]
        elif line.startswith(("summary:", "totals:")):
            total = int(line.split()[1])
        elif line.startswith(("ob=", "cob=")):
            # Objects are named where first seen, in an ob= or a cob= line, and by number after.
            m = re.match(r"c?ob=\((\d+)\)(?: (.*))?", line)
            if m.group(2): obj_names[m.group(1)] = m.group(2).strip().split("/")[-1]
            if line.startswith("ob="): current_obj = obj_names.get(m.group(1), "?")
        elif line.startswith("fn="):
            m = re.match(r"fn=\((\d+)\)(?: (.*))?", line)
            if m.group(2): names[m.group(1)] = m.group(2).strip()
            current_fn = names.get(m.group(1), "?")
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
                # Events left out at the end of a cost line are zero.
                costs = by_object.setdefault(current_obj, dict.fromkeys(events, 0))
                for event, value in zip(events, fields[1:]): costs[event] += int(value)
                if current_obj == own:
                    costs = by_function.setdefault(current_fn, dict.fromkeys(events, 0))
                    for event, value in zip(events, fields[1:]): costs[event] += int(value)
            if pending == "skip-cost": pending = None
    return total, by_object, calls, by_function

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
            "main": parsed[main][0], "objects": parsed[main][1], "functions": parsed[main][3]}

# Each presented frame is one swap, in both (the program's Present may be inlined into its caller).
figures = {}
for who, call in (("program", "SDL_GL_SwapWindow"), ("reference", "SDL_GL_SwapWindow")):
    short, long = run(f"{who}-short", call), run(f"{who}-long", call)
    frames = long["frames"] - short["frames"]
    if frames <= 0: sys.exit(f"{who}: the long run drew no more frames than the short one")
    def per_frame(key):
        a, b = short[key], long[key]
        return {k: {e: (b.get(k, {}).get(e, 0) - a.get(k, {}).get(e, 0)) / frames
                    for e in set(a.get(k, {})) | set(b.get(k, {}))}
                for k in set(a) | set(b)}
    figures[who] = {"frames": frames, "all": (long["all"] - short["all"]) / frames,
                    "main": (long["main"] - short["main"]) / frames,
                    "objects": per_frame("objects"), "functions": per_frame("functions")}
p, r = figures["program"], figures["reference"]
print(f"instructions per frame (800 x 600 windowed, llvmpipe on 2 threads; {p['frames']} and "
      f"{r['frames']} frames apart)")
print(f"{'':32}{'program':>14}{'reference_gl':>14}{'ratio':>8}")
# A shader variant compiled late in one run and not the other shows as LLVM's work on the main
# thread: the row without it is the frame's own.
def cost(figure, name, events=("Ir",)):
    return sum(figure["objects"].get(name, {}).get(e, 0) for e in events)

for figure in (p, r):
    figure["frame"] = figure["main"] - cost(figure, "libLLVM-15.so.1")
for key, label in (("all", "all threads"), ("main", "main thread"), ("frame", "main thread without LLVM")):
    print(f"{label:32}{p[key]:14,.0f}{r[key]:14,.0f}{p[key] / r[key]:8.4f}")
labels = {own: f"{own} (the program)", "reference_gl": "reference_gl (itself)", "???": "compiled shaders"}
print("main thread by library:")
names = sorted(set(p["objects"]) | set(r["objects"]), key=lambda k: -max(cost(p, k), cost(r, k)))
for name in names[:8]:
    a, b = cost(p, name), cost(r, name)
    if max(a, b) < 1000 or name.startswith("libLLVM"): continue
    print(f"  {labels.get(name, name):30}{a:14,.0f}{b:14,.0f}")

# With the cache simulation: lines of code (ILmr) and of data read and written (DLmr, DLmw) that
# had to come from beyond L2, the simulated last level.
code, data = ("ILmr",), ("DLmr", "DLmw")
if any("ILmr" in costs for costs in p["objects"].values()):
    print("main thread's cache lines from beyond L2 per frame, code + data:")
    print(f"{'':32}{'program':>14}{'reference_gl':>14}")
    def lines(figure, name=None):
        names = [name] if name else [n for n in figure["objects"] if not n.startswith("libLLVM")]
        return sum(cost(figure, n, code) for n in names), sum(cost(figure, n, data) for n in names)
    def row(label, a, b):
        print(f"  {label:30}{a[0] + a[1]:8,.0f} ={a[0]:6,.0f} +{a[1]:6,.0f}{b[0] + b[1]:8,.0f} ={b[0]:6,.0f} +{b[1]:6,.0f}")
    row("all (without LLVM)", lines(p), lines(r))
    by_lines = sorted(set(p["objects"]) | set(r["objects"]), key=lambda k: -max(sum(lines(p, k)), sum(lines(r, k))))
    shown = [n for n in by_lines[:6] if not n.startswith("libLLVM") and n not in ("lumaveth", "reference_gl")]
    for name in shown + [own, "reference_gl"]:
        row(labels.get(name, name), lines(p, name), lines(r, name))

    # Link-time optimization names some functions by local aliases (.LTHUNK*, which the calls
    # through the interfaces' thunks use): the symbol table gives the function at the same address.
    by_address, aliases = {}, {}
    for line in subprocess.run(["nm", "-C", program], capture_output=True, text=True).stdout.splitlines():
        parts = line.split(" ", 2)
        if line.startswith(" ") or len(parts) < 3: continue  # undefined: no address
        address, name = parts[0], parts[2]
        if name.startswith(".LTHUNK"): aliases[name] = address
        elif not name.startswith("non-virtual thunk"): by_address.setdefault(address, name)
    def function_name(name):
        base = name.split("'")[0]
        return by_address.get(aliases.get(base), base)
    functions = {}
    for name, costs in p["functions"].items():
        merged = functions.setdefault(function_name(name), dict.fromkeys(costs, 0))
        for event, value in costs.items(): merged[event] = merged.get(event, 0) + value
    def own_lines(costs):
        return sum(costs.get(e, 0) for e in code), sum(costs.get(e, 0) for e in data)
    print(f"the program's own code by function, lines from beyond L2 per frame, code + data:")
    for name, costs in sorted(functions.items(), key=lambda kv: -sum(own_lines(kv[1])))[:14]:
        a = own_lines(costs)
        if a[0] + a[1] < 2: break
        print(f"  {a[0] + a[1]:6,.0f} ={a[0]:5,.0f} +{a[1]:5,.0f}  {costs.get('Ir', 0):6,.0f} instructions  {name[:70]}")
PY
