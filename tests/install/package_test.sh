#!/usr/bin/env bash
# The Debian package built by CPack from this build folder: lintian finds no error or warning in
# it, it holds the files of an installation under /usr owned by root, and it depends on the
# package of every shared library the program links (found by dpkg-shlibdeps, not listed by
# hand) and on libGL, which libepoxy and SDL open at run time.
# Arguments: BUILD_DIR
. "$(dirname "$0")/install_support.sh"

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
Finish
