#!/usr/bin/env bash
# A working folder the launcher cannot create or use: it says so and why (the system's own reason)
# on standard error, starts no program and ends with exit code 1; with a display and no terminal
# (as from the desktop's menu) the message also shows in a box of the program's own message box
# helper, its long text broken into rows, which Return closes.
# Arguments: BUILD_DIR
# shellcheck source=tests/install/install_support.sh
. "$(dirname "$0")/install_support.sh"
export LC_ALL=C # the reasons as mkdir says them without a translation

echo "not a folder" >"$tmp/a file"
mkdir -p "$tmp/taken"
echo "not a folder" >"$tmp/taken/lumaveth"
mkdir -p "$tmp/no data/lumaveth"
echo "not a folder" >"$tmp/no data/lumaveth/data"

# Refused XDG_DATA_HOME | what the message says after the folder: the path that is in the way when
# it is not the folder itself, and the system's reason. Each path is named once.
cases=("$tmp/a file|$tmp/a file: Not a directory"
    "$tmp/a file/below|$tmp/a file: Not a directory"
    "$tmp/taken|Not a directory"
    "$tmp/no data|$tmp/no data/lumaveth/data: File exists")
if [ "$(id -u)" -ne 0 ]; then # the superuser writes into read-only folders
    mkdir -p "$tmp/read-only"
    chmod a-w "$tmp/read-only"
    cases+=("$tmp/read-only|Permission denied")
fi
for entry in "${cases[@]}"; do
    home=${entry%%|*}
    why=${entry#*|}
    code=0
    env -u DISPLAY XDG_DATA_HOME="$home" timeout 30 "$launcher" >"$tmp/out" 2>"$tmp/err" || code=$?
    Check "XDG_DATA_HOME=$home: exit code 1 (it was $code)" test "$code" -eq 1
    Check "XDG_DATA_HOME=$home: one line names the folder, what is in the way and why: $(cat "$tmp/err")" \
        test "$(cat "$tmp/err")" = "Lumaveth: cannot create its working folder $home/lumaveth: $why"
    Check "XDG_DATA_HOME=$home: no program started" test ! -s "$tmp/out"
done

# A home whose name is longer than the system takes (PATH_MAX): the reason is the name's length.
component=$(printf 'h%.0s' $(seq 200))
long=$tmp
for _ in $(seq 26); do long=$long/$component; done
code=0
env -u DISPLAY -u XDG_DATA_HOME HOME="$long" timeout 30 "$launcher" >"$tmp/out" 2>"$tmp/err" || code=$?
Check "a home of ${#long} characters: exit code 1 (it was $code)" test "$code" -eq 1
Check "a home of ${#long} characters: the reason is the name's length: $(tail -c 80 "$tmp/err")" \
    grep -q "^Lumaveth: cannot .* $long/.local/share/lumaveth.*: File name too long\$" "$tmp/err"
Check "a home of ${#long} characters: no program started" test ! -s "$tmp/out"
Check "a home of ${#long} characters: nothing left behind in it" \
    test -z "$(find "$tmp/h"* -mindepth 1 -not -type d 2>/dev/null)"

# On the display: the box of the program's message box helper, titled Lumaveth, with the long
# message broken into rows narrower than the screen (1280 pixels).
BoxId() { xwininfo -name Lumaveth 2>/dev/null | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p'; }
HasBox() { [ -n "$(BoxId)" ]; }
HOME="$long" XDG_DATA_HOME="" "$launcher" >"$tmp/out" 2>"$tmp/err" &
background=$!
Check "with a display the message shows in a box" WaitFor 30 HasBox
if HasBox; then
    box=$(BoxId)
    Check "the box is the program's message box helper's" pgrep -f -P "$background" "/lumaveth-message-box "
    Check "the box is a dialog" sh -c 'xprop -id "$1" _NET_WM_WINDOW_TYPE | grep -q DIALOG' sh "$box"
    width=$(xwininfo -id "$box" | sed -n 's/.*Width: \([0-9]*\).*/\1/p')
    Check "the long message is broken into rows: the box is ${width} pixels wide" test "${width:-9999}" -lt 1000
    Focus "$box"
    Hold Return
fi
code=0
WaitExit "$background" 30 || code=$?
background=""
Check "after the box the exit code is 1 (it was $code)" test "$code" -eq 1
Check "the message is on standard error too" grep -q "^Lumaveth: cannot .*: File name too long" "$tmp/err"
Check "no box is left" sh -c '! xwininfo -name Lumaveth >/dev/null 2>&1'

# A signal to the launcher while its box is up: SIGTERM closes the box and the launcher still ends
# with 1; after SIGKILL the box goes with the launcher.
NoBox() { ! HasBox; }
for signal in TERM KILL; do
    XDG_DATA_HOME="$tmp/a file" "$launcher" >"$tmp/out" 2>"$tmp/err" &
    background=$!
    Check "SIG$signal: the box shows" WaitFor 30 HasBox
    kill "-$signal" "$background"
    Check "SIG$signal: the box goes" WaitFor 10 NoBox
    code=0
    WaitExit "$background" 10 || code=$?
    background=""
    expected=1
    [ "$signal" = KILL ] && expected=137
    Check "SIG$signal: the launcher ends with $expected (it was $code)" test "$code" -eq "$expected"
    # The helper, ended, takes its dialog down with SIGKILL; the shell says nothing of it.
    Check "SIG$signal: standard error holds the message alone: $(cat "$tmp/err")" \
        test "$(cat "$tmp/err")" = "Lumaveth: cannot create its working folder $tmp/a file/lumaveth: $tmp/a file: Not a directory"
done
Finish
