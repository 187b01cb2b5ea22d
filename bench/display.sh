# shellcheck shell=bash disable=SC2034,SC2154  # globals shared with the scripts that source it
# Sourced by the benchmarks: their release build, a private virtual display, the program's window
# on it, and the program and the yardstick started under the probe, pinned and placed.

# build_bench TARGET...: installs what the build needs, then builds the targets in build-bench
# (Release, no tests) under the project's folder, which must be the working directory.
build_bench() {
  ./deps.sh
  cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMAVETH_TESTS=OFF >/dev/null
  cmake --build build-bench -j "$(nproc)" --target "$@" >/dev/null
}

# start_xvfb WxH: starts Xvfb at that size on a free display number, exports DISPLAY and sets
# xvfb_pid (for the caller to stop; it also ends with the calling shell). Fails when Xvfb does not
# start within 20 seconds.
# shellcheck source=tests/virtual_display.sh
. "$(dirname "${BASH_SOURCE[0]}")/../tests/virtual_display.sh"
start_xvfb() {
  StartXvfb "$1"
}

# wait_for_window [SECONDS]: prints the id of the window titled Lumaveth as soon as it shows;
# nothing when none shows within SECONDS (default 10).
wait_for_window() {
  local tries=$((${1:-10} * 20)) window=""
  for _ in $(seq "$tries"); do
    window=$(xdotool search --name '^Lumaveth$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.05
  done
  echo "$window"
}

# quit_with_escape PID WINDOW [TRIES [PAUSE]]: presses Esc on the program's window until the
# program has ended, TRIES times at most (default 20), PAUSE seconds apart (default 1): a program
# still busy with its first frames, or not yet given the focus, may miss one press. Gives the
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

# program's exit code; when it is still running after the last press it is killed, and 124.
quit_with_escape() {
  local pid=$1 window=$2 tries=${3:-20} pause=${4:-1}
  for _ in $(seq "$tries"); do
    kill -0 "$pid" 2>/dev/null || break
    xdotool windowraise "$window" 2>/dev/null || true
    xdotool windowfocus "$window" 2>/dev/null || true
    xdotool keydown Escape; sleep 0.1; xdotool keyup Escape
    sleep "$pause"
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    return 124
  fi
  local code=0
  wait "$pid" || code=$?
  return "$code"
}

# pin_to_cores [LIST]: with a core list, sets pin to the taskset command that keeps a process on
# those cores and exports LP_NUM_THREADS as their count (llvmpipe's threads, as on a machine with
# that many cores); without one, pin is empty.
pin_to_cores() {
  pin=()
  [ -n "${1:-}" ] || return 0
  pin=(taskset -c "$1")
  LP_NUM_THREADS=$(python3 -c "import sys; print(len(set(c for p in sys.argv[1].split(',') for c in (range(int(p.split('-')[0]), int(p.split('-')[1]) + 1) if '-' in p else [int(p)]))))" "$1")
  export LP_NUM_THREADS
}

# The two programs under the probe (bench/frame_probe.so), with pin and the build's folders bin
# and tools set by the caller.
# make_dir NAME [SETTINGS]: a folder $work/NAME for one run of the program, with data/Earth.JPG and
# data/init.txt holding SETTINGS (printf %b; default 800 x 600 windowed, 32-bit); prints its path.
make_dir() {
  mkdir -p "$work/$1/data"
  printf '%b' "${2:-width=800\nheight=600\nfullscreen=n\ncolorbit=32\n}" >"$work/$1/data/init.txt"
  cp "$root/data/Earth.JPG" "$work/$1/data/"
  echo "$work/$1"
}

# start_program DIR [OUT [PROGRAM]]: the program (default $bin/lumaveth) in DIR, its figures to OUT
# (default DIR/probe.txt); sets program.
start_program() {
  (cd "$1" && LD_PRELOAD="$tools/frame_probe.so" LUMAVETH_PROBE_OUT="${2:-$1/probe.txt}" \
    exec "${pin[@]}" "${3:-$bin/lumaveth}") &
  program=$!
}

# start_reference OUT SECONDS [WIDTH HEIGHT [fullscreen]]: the yardstick, its figures to OUT, for
# SECONDS after its first frame, in the variant the caller chose in yardstick (empty: the plain
# program; (--same-buffers): the program's window attributes and clears); sets reference.
yardstick=()
start_reference() {
  local out=$1 duration=$2
  shift 2
  LD_PRELOAD="$tools/frame_probe.so" LUMAVETH_PROBE_OUT="$out" \
    "${pin[@]}" "$tools/reference_gl" "${yardstick[@]}" "$root/data/Earth.JPG" "$duration" "$@" >/dev/null &
  reference=$!
}

# move_window WINDOW X Y: puts the window there once it shows and until it stays there. The program
# makes its window hidden (it can be found from then on) and places and shows it with one
# SetWindowPos: a move before that is undone, and its window would stay where the yardstick's is,
# under it. Fails when the window does not stay put within about 5 seconds.
move_window() {
  local window=$1 x=$2 y=$3 position
  for _ in $(seq 25); do
    if xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable'; then
      xdotool windowmove "$window" "$x" "$y" 2>/dev/null || true
      sleep 0.2
      position=$(xdotool getwindowgeometry "$window" 2>/dev/null | awk '/Position:/ {print $2}')
      [ "$position" = "$x,$y" ] && return 0
    else
      sleep 0.2
    fi
  done
  echo "window $window did not stay at $x,$y" >&2
  return 1
}

# place_side_by_side ROUND: waits for both windows and puts them next to each other, the program
# on the left in rounds 1, 2, 5, 6, ... and on the right in the others; sets window (the
# program's, for quit_with_escape).
place_side_by_side() {
  local other="" left right
  window=$(wait_for_window 10)
  for _ in $(seq 100); do
    other=$(xdotool search --name '^reference$' 2>/dev/null | head -n 1 || true)
    [ -n "$other" ] && break
    sleep 0.05
  done
  [ -n "$other" ] || return 0
  left=$window right=$other
  if [ $((($1 - 1) / 2 % 2)) -eq 1 ]; then left=$other right=$window; fi
  move_window "$left" 20 30 || true
  move_window "$right" 860 30 || true
}
