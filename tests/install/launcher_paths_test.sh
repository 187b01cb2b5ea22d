#!/usr/bin/env bash
# Where the staged launcher puts the working folder: $XDG_DATA_HOME/lumaveth when XDG_DATA_HOME
# is an absolute path, else ~/.local/share/lumaveth; and which map links it points at the
# installed map: a link into another Lumaveth installation is, a link to a map of the user's own
# is not. Each run opens the window on a virtual display and quits with Esc.
# Arguments: BUILD_DIR
# shellcheck source=tests/install/install_support.sh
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

# FolderCase FOLDER ENV_ARGUMENTS...: a first run with that environment makes its working folder FOLDER.
FolderCase() {
    local folder=$1
    shift
    rm -rf "$HOME/.local" "$tmp/absolute dir"
    Check "$*: the program runs and quits" Run "$@"
    Check "$*: the working folder is $folder" test -f "$folder/data/init.txt" -a -L "$folder/data/Earth.JPG"
    Check "$*: standard output names it" grep -qF "screenshots go to $folder" "$tmp/out"
}
cd "$tmp" || exit 1
default="$HOME/.local/share/lumaveth"
FolderCase "$default" -u XDG_DATA_HOME
FolderCase "$default" XDG_DATA_HOME=
FolderCase "$default" XDG_DATA_HOME=relative/dir
FolderCase "$tmp/absolute dir/lumaveth" "XDG_DATA_HOME=$tmp/absolute dir"
Check "a relative XDG_DATA_HOME makes no folder where the launcher starts" test ! -e "$tmp/relative"

# Which map links the launcher points at the installed map: only one a launcher made, known by its
# target exactly, whether it points into another installation or dangles because that one moved.
# A link of the user's own stays as it is wherever it points: into the working folder itself (a
# path ending in /lumaveth/Earth.JPG, as an installed map's does), elsewhere, or nowhere any more.
export XDG_DATA_HOME="$tmp/maps home"
work="$XDG_DATA_HOME/lumaveth"
mkdir -p "$work/data"
cp "$installed/Earth.JPG" "$work/Earth.JPG"
# Another installation, whose launcher (run without a display: the program ends at once) made the
# map link; moved afterwards, it leaves that link dangling.
Check "a second installation is staged" Stage "$tmp/other stage"
other="$tmp/other stage$prefix"
OtherLink() {
    rm -f "$work/data/Earth.JPG"
    env -u DISPLAY "$other/bin/lumaveth" >/dev/null 2>&1
    test "$(readlink "$work/data/Earth.JPG")" = "$other/share/lumaveth/Earth.JPG"
}
MapCase() {
    local what=$1 after=$2
    Check "a map link $what: the program runs and quits" Run
    Check "a map link $what then points to $after" test "$(readlink "$work/data/Earth.JPG")" = "$after"
}
Check "another installation's launcher links its map" OtherLink
MapCase "into another installation, made by its launcher" "$installed/Earth.JPG"
Check "another installation's launcher links its map again" OtherLink
mv "$tmp/other stage" "$tmp/moved stage"
MapCase "that dangles since the installation it was made for moved" "$installed/Earth.JPG"
# A link to an installation's map made before launchers noted their links (no note at all) is
# noted by that installation's next start, and so mended once it has moved.
mv "$tmp/moved stage" "$tmp/other stage"
rm -f "$work/data/.map-links"
ln -sfn "$other/share/lumaveth/Earth.JPG" "$work/data/Earth.JPG"
env -u DISPLAY "$other/bin/lumaveth" >/dev/null 2>&1
mv "$tmp/other stage" "$tmp/moved stage"
MapCase "made before links were noted, dangling since the installation moved" "$installed/Earth.JPG"
for target in "$work/Earth.JPG" "$tmp/my maps/world.jpg"; do
    ln -sfn "$target" "$work/data/Earth.JPG"
    MapCase "of the user's own to $target" "$target"
done
# A user's link that dangles is kept too: the program then says it has no map.
ln -sfn "$tmp/gone/share/lumaveth/Earth.JPG" "$work/data/Earth.JPG"
env -u DISPLAY "$launcher" >"$tmp/out" 2>"$tmp/err" || true
Check "a dangling map link of the user's own is kept" \
    test "$(readlink "$work/data/Earth.JPG")" = "$tmp/gone/share/lumaveth/Earth.JPG"
Finish
