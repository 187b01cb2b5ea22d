#!/usr/bin/env bash
# A working folder the launcher cannot create: it says so and why on standard error, starts no
# program and ends with exit code 1; with a display and no terminal (as from the desktop's menu)
# the message also shows in a window, which Return closes.
# Arguments: BUILD_DIR
. "$(dirname "$0")/install_support.sh"
export LC_ALL=C # the reasons as mkdir says them without a translation

echo "not a folder" >"$tmp/a file"
mkdir -p "$tmp/taken"
echo "not a folder" >"$tmp/taken/lumaveth"
mkdir -p "$tmp/no data/lumaveth"
echo "not a folder" >"$tmp/no data/lumaveth/data"

# Refused XDG_DATA_HOME | the path in the way, which the reason names.
cases=("$tmp/a file|$tmp/a file"
    "$tmp/a file/below|$tmp/a file"
    "$tmp/taken|$tmp/taken/lumaveth"
    "$tmp/no data|$tmp/no data/lumaveth/data")
if [ "$(id -u)" -ne 0 ]; then # the superuser writes into read-only folders
    mkdir -p "$tmp/read-only"
    chmod a-w "$tmp/read-only"
    cases+=("$tmp/read-only|$tmp/read-only/lumaveth")
fi
for entry in "${cases[@]}"; do
    home=${entry%%|*}
    blocker=${entry#*|}
    code=0
    env -u DISPLAY XDG_DATA_HOME="$home" timeout 30 "$launcher" >"$tmp/out" 2>"$tmp/err" || code=$?
    Check "XDG_DATA_HOME=$home: exit code 1 (it was $code)" test "$code" -eq 1
    message=$(cat "$tmp/err")
    Check "XDG_DATA_HOME=$home: the message names the folder and what is in the way: $message" \
        test "${message#"Lumaveth: cannot create its working folder $home/lumaveth: "*"'$blocker'"}" != "$message"
    Check "XDG_DATA_HOME=$home: no program started" test ! -s "$tmp/out"
done

# On the display: the message box of xmessage, titled Lumaveth.
HasBox() { xwininfo -name Lumaveth >/dev/null 2>&1; }
XDG_DATA_HOME="$tmp/a file" "$launcher" >"$tmp/out" 2>"$tmp/err" &
background=$!
Check "with a display the message shows in a window" WaitFor 30 HasBox
if HasBox; then
    box=$(xwininfo -name Lumaveth | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
    Check "the window is xmessage's" sh -c 'xprop -id "$1" WM_CLASS | grep -q Xmessage' sh "$box"
    Focus "$box"
    Hold Return
fi
code=0
WaitExit "$background" 30 || code=$?
background=""
Check "after the window the exit code is 1 (it was $code)" test "$code" -eq 1
Check "the message is on standard error too" grep -q "^Lumaveth: cannot create its working folder" "$tmp/err"
Finish
