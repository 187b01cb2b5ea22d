#!/usr/bin/env bash
# uninstall.sh of the build folder takes away what `cmake --install` put there: its files, and the
# folders the install created once they are empty; a folder that was there before, or that holds
# anything else, stays and is named. Runs after the other installation tests, which install from
# the same build folder (install_manifest.txt is the build folder's, one at a time).
# Arguments: BUILD_DIR
# shellcheck source=tests/install/install_support.sh
. "$(dirname "$0")/install_support.sh"
uninstall="$build/uninstall.sh"

# Left STAGE: what is left under the staging folder, one path a line.
Left() { (cd "$1" && find . -mindepth 1 -printf '%P\n' | LC_ALL=C sort); }

# Into a fresh staging folder: all of it goes, every folder up to the staging folder itself.
Check "uninstall after a fresh install ends with 0" "$uninstall"
Check "nothing is left in the staging folder" test -z "$(Left "$tmp/stage dir")"
Check "the record and the manifest are gone" \
    test ! -e "$build/install_folders.txt" -a ! -e "$build/install_manifest.txt"
Check "with nothing recorded it says so" sh -c '"$1" 2>&1 | grep -q "nothing to remove"' sh "$uninstall"
Check "with nothing recorded it ends with 1" sh -c '"$1" 2>/dev/null; test $? -eq 1' sh "$uninstall"

# Over folders that were there (one with a file of someone else's, one empty), installed twice,
# with a file of the user's put into a folder the install made.
stage="$tmp/shared stage"
mkdir -p "$stage$prefix/share/applications" "$stage$prefix/share/man/man6"
echo other >"$stage$prefix/share/applications/other.desktop"
Stage "$stage" && Stage "$stage" || Check "two installs into the shared stage" false
echo notes >"$stage$prefix/share/lumaveth/my notes.txt"
output=$("$uninstall")
code=$?
echo "$output"
Check "uninstall ends with 0 when it keeps a folder" test "$code" -eq 0
before="opt
opt/Lumaveth Test
opt/Lumaveth Test/share
opt/Lumaveth Test/share/applications
opt/Lumaveth Test/share/applications/other.desktop
opt/Lumaveth Test/share/man
opt/Lumaveth Test/share/man/man6"
Check "the folders that were there stay, with the user's file and the folder that holds it" \
    diff <(printf '%s\n' "$before" "opt/Lumaveth Test/share/lumaveth" \
        "opt/Lumaveth Test/share/lumaveth/my notes.txt" | LC_ALL=C sort) <(Left "$stage")
Check "it names the folder it keeps" grep -qxF "uninstall: kept $stage$prefix/share/lumaveth: it holds what the installation did not put there" <<<"$output"
Check "it names no folder that was there before" test "$(grep -c 'kept' <<<"$output")" -eq 1
# Once the user's file is gone, a second run takes its folder too, and nothing else.
rm "$stage$prefix/share/lumaveth/my notes.txt"
Check "a second uninstall ends with 0" "$uninstall"
Check "it leaves just the folders that were there" diff <(echo "$before") <(Left "$stage")
Finish
