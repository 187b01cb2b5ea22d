#!/usr/bin/env bash
# The real program's question at start ("Start FullScreen?", no settings file) with a message box
# helper that misbehaves: a copy of the program in a folder of its own with a scripted helper
# beside it, or the real helper killed, or none (the box then shows in the program's process).
# Whatever the helper does, the program takes the answer given or the default one (Yes:
# fullscreen, the window as large as the 1280 x 1024 screen) with the box's text on standard
# error, a signal ends it with exit code 0, and no process or dialog is left.
# Arguments: PROGRAM REAL_HELPER DATA_DIR
set -u
program=$1
realHelper=$2
dataDir=$3
tmp=$(mktemp -d "${TMPDIR:-/tmp}/lumaveth box helper.XXXXXX")
background=""
Cleanup() {
    [ -n "$background" ] && kill -KILL "$background" 2>/dev/null
    [ -s "$tmp/pids" ] && xargs kill -KILL <"$tmp/pids" 2>/dev/null
    rm -rf -- "$tmp"
}
trap Cleanup EXIT
# Check and WaitFor.
# shellcheck source=tests/support/script_checks.sh
. "$(dirname "$0")/../support/script_checks.sh"
Viewable() { xwininfo -name "$1" 2>/dev/null | grep -q "Map State: IsViewable"; }
NoDialog() { ! Viewable "Start FullScreen?"; }
WindowWidth() { xwininfo -name Lumaveth 2>/dev/null | sed -n 's/.*Width: \([0-9]*\).*/\1/p'; }
HasWindow() { Viewable Lumaveth && [ -n "$(WindowWidth)" ]; }
Gone() { ! kill -0 "$1" 2>/dev/null || grep -q '^State:.*[ZX]' "/proc/$1/status" 2>/dev/null; }
AllGone() {
    local pid
    [ -s "$tmp/pids" ] || return 0
    for pid in $(cat "$tmp/pids"); do Gone "$pid" || return 1; done
}
# HelperPid: the pid the wrapper of the real helper wrote.
HelperPid() { head -n 1 "$tmp/pids" 2>/dev/null; }

# Setup HELPER_BODY: a fresh folder with a copy of the program, data/Earth.JPG and no settings,
# and beside the program a helper script of that body (none when the body is empty).
Setup() {
    rm -rf "$tmp/run" "$tmp/pids"
    mkdir -p "$tmp/run/data"
    cp "$program" "$tmp/run/lumaveth"
    cp "$dataDir/Earth.JPG" "$tmp/run/data/"
    if [ -n "$1" ]; then
        printf '#!/bin/sh\nPIDS=%s\n%s\n' "'$tmp/pids'" "$1" >"$tmp/run/lumaveth-message-box"
        chmod +x "$tmp/run/lumaveth-message-box"
    fi
}
Start() {
    (cd "$tmp/run" && exec ./lumaveth) >"$tmp/out" 2>"$tmp/err" &
    background=$!
}
# ShownWindow: the id of the viewable window titled Lumaveth (xdotool also finds it unmapped).
ShownWindow() {
    local id
    for id in $(xdotool search --name '^Lumaveth$' 2>/dev/null); do
        xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable" && { echo "$id"; return 0; }
    done
    return 1
}
# Quit: Esc on the program's window until it ends (a key pressed while the window is still being
# set up may go unseen); its exit code, 124 when it did not end.
Quit() {
    local window
    for _ in $(seq 20); do
        window=$(ShownWindow) && timeout 5 xdotool windowfocus --sync "$window" >/dev/null 2>&1
        xdotool keydown Escape
        sleep 0.2
        xdotool keyup Escape
        WaitFor 3 Gone "$background" && break
    done
    Collect
}
Collect() {
    local code=0
    if ! WaitFor 5 Gone "$background"; then
        kill -KILL "$background" 2>/dev/null
        wait "$background" 2>/dev/null
        background=""
        return 124
    fi
    wait "$background" || code=$?
    background=""
    return "$code"
}

# Answers: the window's width says which one the program took.
Answer() {
    local name=$1 body=$2 width=$3 code=0
    Setup "$body"
    Start
    Check "$name: the window opens" WaitFor 60 HasWindow
    # The window may show at its windowed size a moment before it takes the screen.
    WaitFor 10 test "$(WindowWidth)" = "$width"
    sleep 0.5
    Check "$name: the window is $width pixels wide (it is $(WindowWidth))" test "$(WindowWidth)" = "$width"
    Quit || code=$?
    Check "$name: Esc ends it with exit code 0 (it was $code)" test "$code" -eq 0
    Check "$name: no process of the helper is left" WaitFor 5 AllGone
    if [ "$width" = 1280 ]; then
        Check "$name: the question is on standard error" grep -qx "Would You Like To Run In Fullscreen Mode?" "$tmp/err"
    fi
}
Answer "answers No" 'echo 7' 800
Answer "answers garbage" 'echo banana' 1280
Answer "killed with its dialog up" 'sleep 600 & echo $! >>"$PIDS"; kill -KILL $$' 1280
Answer "closes its output and stays" 'exec >&-; echo $$ >>"$PIDS"; exec sleep 600' 1280
Answer "floods its output" 'echo $$ >>"$PIDS"; exec yes 1234567890' 1280

# The real helper killed outright while its box is up: the box goes, the default answer is taken.
Setup "echo \$\$ >>\"\$PIDS\"; exec '$realHelper' \"\$@\""
Start
Check "the real helper shows the question" WaitFor 60 Viewable "Start FullScreen?"
kill -KILL "$(HelperPid)"
Check "the real helper killed: its dialog goes" WaitFor 5 NoDialog
Check "the real helper killed: the program goes on" WaitFor 60 HasWindow
WaitFor 10 test "$(WindowWidth)" = 1280
Check "the real helper killed: the window is 1280 pixels wide (it is $(WindowWidth))" test "$(WindowWidth)" = 1280
code=0
Quit || code=$?
Check "the real helper killed: exit code 0 (it was $code)" test "$code" -eq 0

# A signal while the helper hangs with its output open, and while the box is in the program's own
# process (no helper beside it): the program ends with 0 at once, nothing is left.
Signal() {
    local name=$1 body=$2 code=0
    Setup "$body"
    Start
    if [ -n "$body" ]; then
        Check "$name: the helper runs" WaitFor 60 test -s "$tmp/pids"
    else
        Check "$name: the question shows" WaitFor 60 Viewable "Start FullScreen?"
    fi
    sleep 0.3
    kill -TERM "$background"
    WaitFor 10 Gone "$background"
    Collect || code=$?
    Check "$name: SIGTERM ends it with exit code 0 (it was $code)" test "$code" -eq 0
    Check "$name: no process of the helper is left" WaitFor 5 AllGone
    Check "$name: no dialog is left" WaitFor 5 NoDialog
}
Signal "a hanging helper" 'echo $$ >>"$PIDS"; exec sleep 600'
Signal "no helper" ''

# No helper, and the program killed outright while its own process shows the box.
Setup ""
Start
Check "no helper: the question shows" WaitFor 60 Viewable "Start FullScreen?"
kill -KILL "$background"
Collect
Check "no helper, the program killed: no dialog is left" WaitFor 5 NoDialog

[ "$failures" -eq 0 ] || { echo "$failures checks failed"; exit 1; }
