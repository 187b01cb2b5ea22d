#!/usr/bin/env bash
# Runs a command on a virtual X display of its own: Xvfb picks a free display number and tells it
# through -displayfd, so tests can run side by side. Mesa's llvmpipe draws the OpenGL frames. With
# -noreset the server does not reset when its last client leaves, which would refuse the next
# connection for a moment.
set -u
if ! command -v Xvfb >/dev/null; then
  echo "Xvfb is not installed" >&2
  exit 1
fi
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
read -r -t 20 number <"$fifo"
rm -f "$fifo"
if [ -z "${number:-}" ]; then
  echo "Xvfb did not start" >&2
  kill "$xvfb" 2>/dev/null
  exit 1
fi
export DISPLAY=":$number"
export LIBGL_ALWAYS_SOFTWARE=1
# No shader disk cache: its writer thread must not hold the sanitizer's allocator when SDL forks the
# process to show a message box (the child would wait for that lock for ever), and every run then
# compiles its shaders afresh, as on a new machine.
export MESA_SHADER_CACHE_DISABLE=true
"$@"
status=$?
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
exit $status
