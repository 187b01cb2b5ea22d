# shellcheck shell=bash
# Shared by the installation tests (sourced): stages an installation of the build folder given as
# the first argument into a fresh temporary folder, with blanks in every path the launcher sees,
# and gives the checks and waits the tests use.
set -u

build=$1
tmp=$(mktemp -d "${TMPDIR:-/tmp}/lumaveth install.XXXXXX")
background=""
Cleanup() {
    [ -n "$background" ] && kill -KILL "$background" 2>/dev/null
    rm -rf -- "$tmp"
}
trap Cleanup EXIT

prefix="/opt/Lumaveth Test"
root="$tmp/stage dir$prefix"
# shellcheck disable=SC2034  # launcher is for the tests that source this file
launcher="$root/bin/lumaveth"
# Stage DESTDIR: installs the build into DESTDIR under the prefix; shows the log and fails when the
# install fails.
Stage() {
    if ! DESTDIR="$1" cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1; then
        cat "$tmp/install.log"
        return 1
    fi
}
if ! Stage "$tmp/stage dir"; then
    echo "FAIL: cmake --install into a staging folder"
    exit 1
fi

# Check and WaitFor.
# shellcheck source=tests/support/script_checks.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/script_checks.sh"

Finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures checks failed"
        exit 1
    fi
    exit 0
}

# Ended PID: the background process has ended (or is a zombie waiting to be collected). The shell
# may collect it while grep reads its status, which then says "dead" or is gone: so a failed grep is
# followed by a second look at whether the process is still there.
Ended() {
    ! kill -0 "$1" 2>/dev/null ||
        grep -qE "^State:.*(zombie|dead)" "/proc/$1/status" 2>/dev/null ||
        ! kill -0 "$1" 2>/dev/null
}

# Collect PID: its exit code, once it has ended; 124 after killing it when it has not.
Collect() {
    if ! Ended "$1"; then
        kill -KILL "$1" 2>/dev/null
        wait "$1" 2>/dev/null
        return 124
    fi
    local code=0
    wait "$1" || code=$?
    return "$code"
}

# WaitExit PID SECONDS: the exit code of a background process, or 124 when it has not ended
# within SECONDS.
WaitExit() {
    WaitFor "$2" Ended "$1"
    Collect "$1"
}

# QuitProgram PID: holds Esc on the program's window until the program has ended and gives its
# exit code (124 when it did not end within a minute). A key pressed while the window is still
# being set up, before its first frames, may go unseen; so it is pressed again.
QuitProgram() {
    local window
    for _ in $(seq 20); do
        window=$(ShownWindow Lumaveth) && Focus "$window"
        Hold Escape
        WaitFor 3 Ended "$1" && break
    done
    Collect "$1"
}

# Hold KEY: presses a key as a person does; the program looks at the keys once per frame.
Hold() {
    xdotool keydown "$1"
    sleep "${2:-0.2}"
    xdotool keyup "$1"
}

# ShownWindow NAME: the id of a viewable window titled exactly NAME, if there is one. xdotool
# finds a window by its name before it is mapped, and focusing it then waits for ever.
ShownWindow() {
    local id
    for id in $(xdotool search --name "^$1\$" 2>/dev/null); do
        if xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable"; then
            echo "$id"
            return 0
        fi
    done
    return 1
}
HasWindow() { ShownWindow "${1:-Lumaveth}" >/dev/null; }
# Focus ID: gives the window the keyboard, waiting a few seconds at most.
Focus() {
    timeout 5 xdotool windowfocus --sync "$1" >/dev/null 2>&1 || true
}
