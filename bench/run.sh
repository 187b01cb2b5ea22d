#!/usr/bin/env bash
# Benchmarks the real program on a virtual display and prints its figures side by side:
#   - frames per second at 800 x 600 windowed, against bench/reference_gl (the same 20 strips and
#     mip-mapped texture in plain OpenGL, no layers at all);
#   - the time from process start to the first presented frame, against the time to decode
#     data/Earth.JPG and build its mip chain alone (bench/texture_decode);
#   - heap allocations per frame on the main thread: by the program and the platform stand-in
#     (called from the executable) and in all (the system libraries included), over frames with
#     and without keys held (H and P for a second);
#   - the time of one F12 frame at 1024 x 768 fullscreen;
#   - peak resident memory.
# Usage: bench/run.sh [SECONDS]   (default 6 seconds per run)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-6}
cd "$root"
./deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMAVETH_TESTS=OFF >/dev/null
cmake --build build-bench -j "$(nproc)" --target lumaveth frame_probe reference_gl texture_decode >/dev/null
bin="$root/build-bench"
tools="$bin/bench"
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT

start_xvfb() {  # start_xvfb WxH -> sets DISPLAY
  local fifo="$work/fifo$1"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
  pids+=($!)
  local number
  read -r -t 20 number <"$fifo"
  export DISPLAY=":$number"
}

# run_program DIR SECONDS [F12_AT]: runs the program in DIR under the probe, F12 held briefly at
# F12_AT seconds, Esc at the end.
run_program() {
  local dir=$1 duration=$2 f12=${3:-}
  (cd "$dir" && LD_PRELOAD="$tools/frame_probe.so" LUMAVETH_PROBE_OUT="$dir/probe.txt" "$bin/lumaveth") &
  local pid=$!
  local window=""
  for _ in $(seq 200); do
    window=$(xdotool search --name '^Lumaveth$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.05
  done
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  if [ -n "$f12" ]; then
    sleep "$f12"
    xdotool keydown F12; sleep 0.15; xdotool keyup F12
    sleep "$(awk "BEGIN{print $duration - $f12}")"
  else
    # Frames with key events, the help panel and the wireframe count in the figures too.
    sleep "$(awk "BEGIN{print $duration / 2}")"
    xdotool keydown H; sleep 0.5; xdotool keydown P; sleep 0.5; xdotool keyup P; xdotool keyup H
    sleep "$(awk "BEGIN{print $duration / 2 - 1}")"
  fi
  xdotool keydown Escape; sleep 0.06; xdotool keyup Escape
  wait $pid
}

make_dir() {  # make_dir NAME SETTINGS
  mkdir -p "$work/$1/data"
  printf '%b' "$2" >"$work/$1/data/init.txt"
  cp "$root/data/Earth.JPG" "$work/$1/data/"
  echo "$work/$1"
}

start_xvfb 1280x1024
# Three rounds, the yardstick and the program taking turns, so that a slow spell of the machine
# weighs on both alike; the medians are compared.
references=()
windowed_dirs=()
for round in 1 2 3; do
  references+=("$("$tools/reference_gl" "$root/data/Earth.JPG" "$seconds")")
  dir=$(make_dir "windowed$round" 'width=800\nheight=600\nfullscreen=n\ncolorbit=32\n')
  run_program "$dir" "$seconds"
  windowed_dirs+=("$dir/probe.txt")
done

start_xvfb 1024x768
fullscreen=$(make_dir fullscreen 'width=1024\nheight=768\nfullscreen=y\ncolorbit=32\nsynchronization=n\n')
run_program "$fullscreen" 4 2
decode=$("$tools/texture_decode" "$root/data/Earth.JPG" 7)

python3 - "$fullscreen/probe.txt" "$decode" "${references[@]}" "${windowed_dirs[@]}" "$seconds" <<'PY'
import sys, statistics
def probe(path):
    frames, rss = [], 0
    for line in open(path):
        f = line.split()
        if f[0] == "frame": frames.append((float(f[1]), int(f[2]), int(f[3]), f[4] == "1"))
        elif f[0] == "peak_rss_kb": rss = int(f[1])
    return frames, rss
full, full_rss = probe(sys.argv[1])
decode_ms = float(sys.argv[2].split()[1])
ref_fps = statistics.median(float(r.split()[5]) for r in sys.argv[3:6])
runs = [probe(p) for p in sys.argv[6:9]]
win_rss = max(r[1] for r in runs)
first_ms = statistics.median(r[0][0][0] * 1000 for r in runs)
seconds = float(sys.argv[9])
def rate(win):
    # Plain frames: from a second after the first frame until H and P go down half-way through.
    steady = [f for f in win if win[0][0] + 1.0 <= f[0] <= win[0][0] + seconds / 2]
    return (len(steady) - 1) / (steady[-1][0] - steady[0][0]) if len(steady) > 1 else 0
fps = statistics.median(rate(r[0]) for r in runs)
plain = [f for r in runs for f in r[0][5:] if not f[3]]
own = sum(f[2] for f in plain); total = sum(f[1] for f in plain)
durations = [(full[i][0] - full[i-1][0]) * 1000 for i in range(1, len(full))]
shots = [durations[i-1] for i in range(1, len(full)) if full[i][3]]
normal = [durations[i-1] for i in range(1, len(full)) if not full[i][3] and i > 5]
rows = [
 ("frames per second, 800 x 600 windowed", f"{fps:.1f}", f"reference_gl {ref_fps:.1f}", f"ratio {fps/ref_fps:.3f} (goal >= 0.95)"),
 ("process start to first presented frame", f"{first_ms:.1f} ms", f"decode + mip chain {decode_ms:.1f} ms", f"ratio {first_ms/decode_ms:.2f} (goal <= 1.3)"),
 ("heap allocations per frame (program and stand-in)", f"{own/len(plain):.3f}", f"over {len(plain)} frames without F12", f"total {own} (goal 0)"),
 ("heap allocations per frame (all, main thread)", f"{total/len(plain):.3f}", "system libraries included", ""),
 ("F12 frame at 1024 x 768 fullscreen", f"{statistics.median(shots):.1f} ms" if shots else "none", f"plain frame {statistics.median(normal):.1f} ms" if normal else "", f"{len(shots)} screenshots"),
 ("peak resident memory", f"{win_rss/1024:.1f} MiB windowed", f"{full_rss/1024:.1f} MiB fullscreen 1024 x 768", ""),
]
w = max(len(r[0]) for r in rows)
for r in rows:
    print(f"{r[0]:<{w}}  {r[1]:>14}  {r[2]:<36} {r[3]}")
PY
