#!/usr/bin/env bash
# Runs a command on a virtual X display of its own (tests/virtual_display.sh), so tests can run
# side by side; Mesa's llvmpipe draws the OpenGL frames. Ends with the command's exit code.
set -u
# shellcheck source=tests/virtual_display.sh
. "$(dirname "$0")/virtual_display.sh"
StartXvfb 1280x1024 || exit 1
export LIBGL_ALWAYS_SOFTWARE=1
# No shader disk cache: its writer thread must not hold the sanitizer's allocator when SDL forks the
# process to show a message box (the child would wait for that lock for ever), every run then
# compiles its shaders afresh, as on a new machine, and nothing is left in the user's cache folder.
export MESA_SHADER_CACHE_DISABLE=true
"$@"
status=$?
StopXvfb
exit $status
