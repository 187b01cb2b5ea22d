# shellcheck shell=bash
# Sourced by the benchmarks: their release build, a private virtual display, and the program's
# window on it.

# build_bench TARGET...: installs what the build needs, then builds the targets in build-bench
# (Release, no tests) under the project's folder, which must be the working directory.
build_bench() {
  ./deps.sh
  cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMAVETH_TESTS=OFF >/dev/null
  cmake --build build-bench -j "$(nproc)" --target "$@" >/dev/null
}

# start_xvfb WxH: starts Xvfb at that size on a free display number, exports DISPLAY and sets
# xvfb_pid (for the caller to stop). Fails when Xvfb does not start within 20 seconds.
start_xvfb() {
  local fifo number=""
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
  # shellcheck disable=SC2034  # read by the scripts that source this one
  xvfb_pid=$!
  read -r -t 20 number <"$fifo" || true
  rm -f "$fifo"
  if [ -z "$number" ]; then
    echo "Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$number"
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
