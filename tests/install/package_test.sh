#!/usr/bin/env bash
# The Debian package built by CPack from this build folder: lintian finds no error or warning in
# it, it holds the files of an installation under /usr owned by root, and it depends on the
# package of every shared library the program links (found by dpkg-shlibdeps, not listed by
# hand) and on libGL, which libepoxy and SDL open at run time. Its message boxes show on a system
# that has only what the package depends on, for which an X server stands whose font path holds
# the core X fonts of those packages alone: the program as installed, with an empty map, shows
# "Couldn't find texture" there. With the server's built-in fonts alone no box can show, and the
# helper says why.
# Arguments: BUILD_DIR
# shellcheck source=tests/install/install_support.sh
. "$(dirname "$0")/install_support.sh"
# shellcheck source=tests/virtual_display.sh
. "$(dirname "$0")/../virtual_display.sh"

if ! (cd "$build" && cpack -G DEB -B "$tmp/package" -D CPACK_PACKAGING_INSTALL_PREFIX=/usr) \
    >"$tmp/cpack.log" 2>&1; then
    cat "$tmp/cpack.log"
    echo "FAIL: cpack -G DEB"
    exit 1
fi
deb=$(ls "$tmp/package"/lumaveth_*.deb)

# lintian keeps a database of the package's ELF files in TMPDIR and leaves it there.
Check "lintian finds no error or warning" env TMPDIR="$tmp" lintian --fail-on error,warning "$deb"

staged=$(cd "$root" && find . ! -type d -printf '%m /usr/%P\n' | LC_ALL=C sort -k2)
packaged=$(dpkg-deb --fsys-tarfile "$deb" | tar -tvf - | awk '$1 !~ /^d/ {
    mode = 0; for (i = 2; i <= 10; i++) mode = mode * 2 + (substr($1, i, 1) != "-")
    path = $6; sub(/^\./, "", path); printf "%o %s\n", mode, path }' | LC_ALL=C sort -k2)
Check "the package holds the installation's files under /usr" diff <(echo "$staged") <(echo "$packaged")
Check "every file and folder belongs to root" \
    test -z "$(dpkg-deb --fsys-tarfile "$deb" | tar -tvf - | awk '$2 != "root/root"')"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# DependsOn PACKAGE: PACKAGE is one of the dependencies, with or without a version.
DependsOn() { tr ',' '\n' <<<"$depends" | awk '{ print $1 }' | grep -qxF "$1"; }
Check "the package depends on libgl1" DependsOn libgl1
program="$root/libexec/lumaveth/lumaveth"
# Where each library the program links is found: from the dynamic loader itself (ldd), which needs
# neither root nor /sbin on the PATH, as ldconfig would.
resolved=$(ldd "$program")
for library in $(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }'); do
    path=$(awk -v lib="$library" '$1 == lib && $2 == "=>" { print $3; exit }' <<<"$resolved")
    owner=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -n 1 | cut -d: -f1)
    [ -n "$owner" ] || owner=$(dpkg -S "$path" 2>/dev/null | head -n 1 | cut -d: -f1)
    Check "the package depends on ${owner:-the package} of $library" DependsOn "${owner:-?}"
done

# The folders of core X fonts (each with its fonts.dir) that the packages depended on bring.
fontPath=""
for package in $(tr ',' '\n' <<<"$depends" | awk '{ print $1 }'); do
    for folder in $(dpkg -L "$package" 2>/dev/null | grep -E '^/usr/share/fonts/X11/[^/]+$'); do
        [ -f "$folder/fonts.dir" ] && fontPath+=",$folder"
    done
done
Check "the package depends on core X fonts for its message boxes (xfonts-base)" test -n "$fontPath"

mkdir -p "$tmp/run/data"
printf 'fullscreen=n\nwidth=320\nheight=240\n' >"$tmp/run/data/init.txt"
: >"$tmp/run/data/Earth.JPG"
export LIBGL_ALWAYS_SOFTWARE=1 MESA_SHADER_CACHE_DISABLE=true
BoxShown() { xwininfo -name Error 2>/dev/null | grep -q "Map State: IsViewable"; }
# Ended: the program has ended (it may wait to be reaped).
Ended() { ! kill -0 "$background" 2>/dev/null || grep -q '^State:.*[ZX]' "/proc/$background/status" 2>/dev/null; }
BoxOrEnd() { BoxShown || Ended; }
# RunWithFonts FONT_PATH: the installed program with an empty map on an X server of that font
# path, until its first box shows (ended then) or it ends by itself; sets boxShown and code, its
# output in $tmp/output.
RunWithFonts() {
    boxShown=no
    code=""
    if ! StartXvfb 640x480 -fp "$1"; then
        return
    fi
    (cd "$tmp/run" && exec "$root/libexec/lumaveth/lumaveth") >"$tmp/output" 2>&1 &
    background=$!
    WaitFor 30 BoxOrEnd
    if BoxShown; then
        boxShown=yes
        kill -TERM "$background"
    fi
    WaitFor 10 Ended || kill -KILL "$background" 2>/dev/null
    code=0
    wait "$background" || code=$?
    background=""
    StopXvfb
}
RunWithFonts "built-ins$fontPath"
Check "with the fonts of the packages depended on, the box shows" test "$boxShown" = yes
RunWithFonts built-ins
Check "with the server's built-in fonts alone no box shows" test "$boxShown" = no
Check "and the program ends with exit code 1" test "$code" = 1
Check "the helper names the fonts missing" grep -q "no font for it.*xfonts-base" "$tmp/output"
Check "the box's text goes to standard error" grep -qx "Couldn't find texture" "$tmp/output"
Finish
