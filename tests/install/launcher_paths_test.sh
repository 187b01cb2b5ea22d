#!/usr/bin/env bash
# Where the staged launcher puts the working folder: $XDG_DATA_HOME/lumaveth when XDG_DATA_HOME
# is an absolute path, else ~/.local/share/lumaveth; and which map links it points at the
# installed map: a link into another Lumaveth installation is, a link to a map of the user's own
# is not. Each run opens the window on a virtual display and quits with Esc.
# Arguments: BUILD_DIR
. "$(dirname "$0")/install_support.sh"

installed="$root/share/lumaveth"
export HOME="$tmp/home dir"
mkdir -p "$HOME" "$tmp/other install/share/lumaveth" "$tmp/my maps"
cp "$installed/Earth.JPG" "$tmp/other install/share/lumaveth/Earth.JPG"
cp "$installed/Earth.JPG" "$tmp/my maps/world.jpg"

# Run: one run of the launcher, the environment as given; quits once the window is there.
Run() {
    echo "run: $*"
    env "$@" "$launcher" >"$tmp/out" 2>"$tmp/err" &
    background=$!
    WaitFor 60 HasWindow || { cat "$tmp/out" "$tmp/err"; return 1; }
    local code=0
    QuitProgram "$background" || code=$?
    background=""
    [ "$code" -eq 0 ] || { echo "exit code $code"; cat "$tmp/err"; return 1; }
}

# Case FOLDER ENV_ARGUMENTS...: a first run with that environment makes its working folder FOLDER.
Case() {
    local folder=$1
    shift
    rm -rf "$HOME/.local" "$tmp/absolute dir"
    Check "$*: the program runs and quits" Run "$@"
    Check "$*: the working folder is $folder" test -f "$folder/data/init.txt" -a -L "$folder/data/Earth.JPG"
    Check "$*: standard output names it" grep -qF "screenshots go to $folder" "$tmp/out"
}
cd "$tmp"
default="$HOME/.local/share/lumaveth"
Case "$default" -u XDG_DATA_HOME
Case "$default" XDG_DATA_HOME=
Case "$default" XDG_DATA_HOME=relative/dir
Case "$tmp/absolute dir/lumaveth" "XDG_DATA_HOME=$tmp/absolute dir"
Check "a relative XDG_DATA_HOME makes no folder where the launcher starts" test ! -e "$tmp/relative"

# MapCase TARGET AFTER: a map link to TARGET points to AFTER once the launcher has run.
export XDG_DATA_HOME="$tmp/maps home"
work="$XDG_DATA_HOME/lumaveth"
mkdir -p "$work/data"
MapCase() {
    ln -sfn "$1" "$work/data/Earth.JPG"
    Check "a map link to $1: the program runs and quits" Run
    Check "a map link to $1 then points to $2" test "$(readlink "$work/data/Earth.JPG")" = "$2"
}
MapCase "$tmp/other install/share/lumaveth/Earth.JPG" "$installed/Earth.JPG"
MapCase "$tmp/my maps/world.jpg" "$tmp/my maps/world.jpg"
MapCase "$tmp/gone/world.jpg" "$installed/Earth.JPG"
Finish
