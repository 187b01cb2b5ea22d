#!/usr/bin/env bash
# The staged launcher on a virtual display: its first run creates the user's working folder with a
# copy of the settings and a link to the installed map, says where they are, and runs the program
# there (exec: the launcher's process becomes the program); F12 writes a screenshot into that
# folder and Esc quits with exit code 0. A second run keeps the edited settings, which the program
# then reads, and points the map link it made, left dangling by a move of the installation, at
# the moved installation's map.
# Arguments: BUILD_DIR
# shellcheck source=tests/install/install_support.sh
. "$(dirname "$0")/install_support.sh"

export XDG_DATA_HOME="$tmp/data home"
work="$XDG_DATA_HOME/lumaveth"
installed="$root/share/lumaveth"
# Started as from the PATH, through a link in another folder (as /usr/games would hold it).
mkdir -p "$tmp/path dir"
ln -s "../stage dir$prefix/bin/lumaveth" "$tmp/path dir/lumaveth"
run_dir="$tmp/run dir" # the launcher is started from here; nothing may land here
mkdir -p "$run_dir"

Screenshots() { find "$work" -maxdepth 1 -name 'screen[0-9][0-9][0-9].bmp' -printf '.\n' | wc -l; }
# TakeScreenshot: holds F12 until a screenshot is in the working folder (the first frames may
# come a moment after the window).
TakeScreenshot() {
    for _ in $(seq 20); do
        Hold F12
        [ "$(Screenshots)" -gt 0 ] && return 0
        sleep 0.3
    done
    return 1
}

# Start: runs the launcher in the background with its output in $tmp/out and waits for the window.
Start() {
    echo "run: lumaveth from the PATH"
    (cd "$run_dir" && exec env PATH="$tmp/path dir:$PATH" lumaveth) >"$tmp/out" 2>"$tmp/err" &
    background=$!
    if ! WaitFor 60 HasWindow; then
        echo "FAIL: the window did not open"; cat "$tmp/out" "$tmp/err"; exit 1
    fi
    window=$(ShownWindow Lumaveth)
    Focus "$window"
}
Quit() {
    local code=0
    QuitProgram "$background" || code=$?
    background=""
    Check "Esc ends the run with exit code 0 (it was $code)" test "$code" -eq 0
}

Start
Check "the launcher's process is the program" \
    test "$(readlink "/proc/$background/exe")" = "$(readlink -f "$root/libexec/lumaveth/lumaveth")"
Check "the working folder holds a copy of the installed settings" cmp "$installed/init.txt" "$work/data/init.txt"
Check "the copy of the settings is a file the user can edit" \
    sh -c '! [ -L "$1" ] && [ -f "$1" ] && [ -w "$1" ]' sh "$work/data/init.txt"
Check "data/Earth.JPG links to the installed map" test "$(readlink "$work/data/Earth.JPG")" = "$installed/Earth.JPG"
Check "one line on standard output says where settings and screenshots are" \
    grep -qxF "Lumaveth: settings in $work/data/init.txt, screenshots go to $work" "$tmp/out"
Check "F12 writes a screenshot into the working folder" TakeScreenshot
shot=$(find "$work" -maxdepth 1 -regex '.*/screen[0-9]*\.bmp' | sort | head -n 1)
Check "the screenshot is a 24-bit BMP" sh -c 'file -b "$1" | grep -q "PC bitmap.*x 24"' sh "$shot"
Check "nothing is written where the launcher was started" test -z "$(ls -A "$run_dir")"
Quit

# The user's own settings: a smaller window. The installation is moved, which leaves the map link
# its launcher made dangling; the launcher of the moved one points it at its map.
sed -i 's/^width=800$/width=640/; s/^height=600$/height=480/' "$work/data/init.txt"
echo "/ my own note" >>"$work/data/init.txt"
cp "$work/data/init.txt" "$tmp/edited.txt"
mv "$tmp/stage dir" "$tmp/moved stage dir"
ln -sfn "../moved stage dir$prefix/bin/lumaveth" "$tmp/path dir/lumaveth"
Start
Check "a second run keeps the edited settings" cmp "$tmp/edited.txt" "$work/data/init.txt"
Check "the map link left dangling by the move points at the moved installation's map" \
    test "$(readlink "$work/data/Earth.JPG")" = "$tmp/moved stage dir$prefix/share/lumaveth/Earth.JPG"
Check "the program reads the user's settings (a 640 x 480 window)" \
    sh -c 'xwininfo -id "$1" | grep -q "Width: 640" && xwininfo -id "$1" | grep -q "Height: 480"' sh "$window"
Quit
mv "$tmp/moved stage dir" "$tmp/stage dir"
ln -sfn "../stage dir$prefix/bin/lumaveth" "$tmp/path dir/lumaveth"

# A map of the user's own (a real file) is kept.
rm "$work/data/Earth.JPG"
cp "$installed/Earth.JPG" "$work/data/Earth.JPG"
Start
Check "a map of the user's own is kept" sh -c '! [ -L "$1" ] && [ -f "$1" ]' sh "$work/data/Earth.JPG"
Quit
Finish
