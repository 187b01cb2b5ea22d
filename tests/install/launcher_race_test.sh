#!/usr/bin/env bash
# Launches at the same time on a fresh home, as when the menu entry is clicked twice: each one
# finds the work of the others done or does it itself, so every launch gets as far as starting the
# program, and the working folder ends with one copy of the settings, one map link and no
# temporary file (beside them the note of the maps linked). A dangling map link a launcher made,
# which several launches point at the map again at once, is likewise repaired once. The program runs without a display and so ends at once; the launcher's
# own success is its line on standard output with nothing from it on standard error.
# Arguments: BUILD_DIR
# shellcheck source=tests/install/install_support.sh
. "$(dirname "$0")/install_support.sh"

installed="$root/share/lumaveth"
rounds=20
launches=8

# Round NAME: starts $launches launchers at once with the environment of this shell and checks
# each one's outcome and the working folder $work.
Round() {
    local name=$1 i failed=0 pids=()
    for i in $(seq "$launches"); do
        env -u DISPLAY "$launcher" >"$tmp/out.$i" 2>"$tmp/err.$i" &
        pids+=($!)
    done
    for i in $(seq "$launches"); do
        wait "${pids[$((i - 1))]}"
        if ! grep -qxF "Lumaveth: settings in $work/data/init.txt, screenshots go to $work" "$tmp/out.$i" ||
            grep -q "^Lumaveth: " "$tmp/err.$i"; then
            failed=$((failed + 1))
            sed "s/^/    launch $i: /" "$tmp/err.$i"
        fi
    done
    Check "$name: all $launches launches started the program ($failed did not)" test "$failed" -eq 0
    Check "$name: one copy of the installed settings" cmp "$installed/init.txt" "$work/data/init.txt"
    Check "$name: one map link, to the installed map" \
        test "$(readlink "$work/data/Earth.JPG")" = "$installed/Earth.JPG"
    local left
    left=$(cd "$work" && find . -mindepth 1 | sort | tr '\n' ' ')
    Check "$name: nothing else in the working folder but the note of the linked maps (it holds: $left)" \
        test "$left" = "./data ./data/.map-links ./data/Earth.JPG ./data/init.txt "
    Check "$name: the note names the installed map" grep -qxF -- "$installed/Earth.JPG" "$work/data/.map-links"
}

for round in $(seq "$rounds"); do
    export HOME="$tmp/home $round"
    unset XDG_DATA_HOME
    work="$HOME/.local/share/lumaveth"
    mkdir -p "$HOME"
    Round "fresh home $round"
done

# A working folder whose map link dangles and whose settings are gone: the link was made by the
# launcher of another installation, which has moved since.
if Stage "$tmp/gone stage"; then
    gone="$tmp/gone stage$prefix"
    for round in $(seq 5); do
        XDG_DATA_HOME="$tmp/data home $round" env -u DISPLAY "$gone/bin/lumaveth" >/dev/null 2>&1
        rm -f "$tmp/data home $round/lumaveth/data/init.txt"
    done
    mv "$tmp/gone stage" "$tmp/moved stage"
    for round in $(seq 5); do
        export XDG_DATA_HOME="$tmp/data home $round"
        work="$XDG_DATA_HOME/lumaveth"
        Check "dangling map link $round: the link dangles" \
            sh -c '[ -L "$1" ] && ! [ -e "$1" ]' sh "$work/data/Earth.JPG"
        Round "dangling map link $round"
    done
else
    Check "another installation is staged" false
fi
Finish
