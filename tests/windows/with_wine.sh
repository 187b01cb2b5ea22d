#!/usr/bin/env bash
# Runs a command (the Windows build's test suite) with Wine ready for it: a private virtual X
# display (1024 x 768), a Wine prefix of its own created for this run, and one wineserver kept
# for the whole command, so each program started through wine costs a fraction of a second.
#   tests/windows/with_wine.sh ctest --test-dir build-windows
# The prefix: Wine's X11 driver unmanaged (Managed=N: without a window manager every hide or
# destroy of a managed window waits about 2 s), no debugger on a crash (it would open a dialog
# that blocks), no menu entries or file types written into the user's home, no debug output.
set -u
for tool in wine wineboot wineserver; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed" >&2
    exit 1
  fi
done

# shellcheck source=tests/virtual_display.sh
. "$(dirname "$0")/../virtual_display.sh"
StartXvfb 1024x768 || exit 1
work=$(mktemp -d)
# Wine's server folder and the tests' temporary files go into the run's own folder, removed at
# the end.
mkdir "$work/tmp"
export TMPDIR=$work/tmp
export LIBGL_ALWAYS_SOFTWARE=1
export MESA_SHADER_CACHE_DISABLE=true
export WINEPREFIX=$work/prefix
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winedbg.exe=d;winemenubuilder.exe=d;mscoree,mshtml="

cleanup() {
  wineserver -k 2>/dev/null
  StopXvfb
  rm -rf "$work"
}
trap cleanup EXIT

started=$(date +%s%N)
if ! wineboot -i >/dev/null 2>&1; then
  echo "wineboot could not create the prefix" >&2
  exit 1
fi
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
wineserver -w
wineserver -p
# The first program of a new wineserver starts Wine's services (services.exe, explorer.exe, and
# rpcss.exe once COM is used), which live on and keep the output of whoever started them: started
# here, they hold /dev/null rather than the pipe of a test whose end ctest waits for.
wine cmd /c exit </dev/null >/dev/null 2>&1
wine net start rpcss </dev/null >/dev/null 2>&1
echo "Wine prefix ready in $(( ($(date +%s%N) - started) / 1000000 )) ms"
"$@"
status=$?
exit $status
