# shellcheck shell=bash
# Sourced by every script that needs a virtual X display (run.sh, tests/run_with_xvfb.sh,
# tests/windows/with_wine.sh, bench/display.sh): the one way Lumaveth's scripts start Xvfb.
#
# StartXvfb WxH [ARGUMENT...]: starts Xvfb with one screen of that size (24-bit), and the further
# arguments (a font path, for one), on a free display number, which
# the server picks and reports itself (-displayfd), so that any number of them can run side by
# side; it listens on local sockets only (-nolisten tcp) and does not reset when its last client
# leaves (-noreset: a reset would refuse the next connection for a moment). Exports DISPLAY, sets
# xvfb_pid. Fails with a message when Xvfb is missing or has not started within 20 seconds.
#
# The server ends with the shell that called StartXvfb, however that shell ends (an error, a
# signal, even SIGKILL): the kernel sends it SIGTERM when its parent goes (setpriv --pdeathsig),
# and on SIGTERM it removes its socket. So call StartXvfb in the shell that lives as long as the
# display is needed, not in a subshell or a command substitution. StopXvfb stops it sooner.
# No file is made to start it: the display number comes through a pipe.
# LUMAVETH_XVFB_OPTIONS adds options of Xvfb's own (e.g. "-extension MIT-SHM" for a server
# without shared memory).

StartXvfb() {
  local size=$1 fd number=""
  shift
  xvfb_pid=""
  if ! command -v Xvfb >/dev/null; then
    echo "Xvfb is not installed (Debian package xvfb)" >&2
    return 1
  fi
  exec {fd}< <(exec 3>&1 >/dev/null 2>&1
    # shellcheck disable=SC2086  # the options are words
    exec setpriv --pdeathsig TERM Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset \
      ${LUMAVETH_XVFB_OPTIONS:-} "$@")
  xvfb_pid=$!
  read -r -t 20 number <&"$fd" || true
  exec {fd}<&-
  if [ -z "$number" ]; then
    echo "Xvfb did not start" >&2
    StopXvfb
    return 1
  fi
  export DISPLAY=":$number"
}

# StopXvfb: stops the server StartXvfb started, if any, and waits until it has gone (killing it
# when it has not ended within 5 seconds).
StopXvfb() {
  [ -n "${xvfb_pid:-}" ] || return 0
  kill "$xvfb_pid" 2>/dev/null || true
  for _ in $(seq 100); do
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -KILL "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
  return 0
}
