#!/usr/bin/env bash
# The Windows package: lumaveth.exe imports nothing but DLLs every Windows has (the C and C++
# runtimes are linked in), and lumaveth-windows.zip holds lumaveth/lumaveth.exe, identical to the
# build's, and every file of data/.
#   check_package.sh OBJDUMP EXE ZIP DATA_DIR
set -u
objdump=$1 exe=$2 zip=$3 data=$4
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

system_dlls=" kernel32.dll user32.dll gdi32.dll d3d8.dll winmm.dll ole32.dll oleaut32.dll msvcrt.dll 
  advapi32.dll shell32.dll comctl32.dll comdlg32.dll windowscodecs.dll ntdll.dll ws2_32.dll bcrypt.dll "

imports=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | tr -d '\r')
system_dlls=$(tr -s "[:space:]" " " <<<"$system_dlls")
[ -n "$imports" ] || fail "objdump found no imports in $exe"
for dll in $imports; do
  case "$system_dlls" in
    *" $dll "*) echo "imports $dll" ;;
    *) fail "imports $dll, which is no Windows system DLL" ;;
  esac
done
# The program draws with Direct3D 8 and reads its JPEG through COM (WIC): both must be there.
for needed in d3d8.dll ole32.dll; do
  grep -qx "$needed" <<<"$imports" || fail "does not import $needed"
done

listing=$(unzip -Z1 "$zip") || fail "cannot list $zip"
grep -qx "lumaveth/lumaveth.exe" <<<"$listing" || fail "$zip has no lumaveth/lumaveth.exe"
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
unzip -q "$zip" -d "$unpacked" || fail "cannot unpack $zip"
cmp -s "$exe" "$unpacked/lumaveth/lumaveth.exe" || fail "the zip's lumaveth.exe is not the build's"
for file in "$data"/*; do
  name=$(basename "$file")
  cmp -s "$file" "$unpacked/lumaveth/data/$name" || fail "the zip's data/$name differs or is missing"
done

[ "$failures" -eq 0 ] && echo "package sound"
exit $((failures > 0))
