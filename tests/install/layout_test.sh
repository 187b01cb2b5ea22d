#!/usr/bin/env bash
# An installation staged with DESTDIR holds exactly the program's files, each at its place with
# its mode, and the desktop files pass their validators: the menu entry, the AppStream metainfo,
# the icons at the sizes of their theme folders and the manual page.
# Arguments: BUILD_DIR SOURCE_DIR
# shellcheck source=tests/install/install_support.sh
. "$(dirname "$0")/install_support.sh"
source_dir=$2
id=org.lumaveth.Lumaveth

expected="755 bin/lumaveth
755 libexec/lumaveth/lumaveth
755 libexec/lumaveth/lumaveth-message-box
644 share/applications/$id.desktop
644 share/doc/lumaveth/changelog.gz
644 share/doc/lumaveth/copyright
644 share/icons/hicolor/128x128/apps/$id.png
644 share/icons/hicolor/16x16/apps/$id.png
644 share/icons/hicolor/256x256/apps/$id.png
644 share/icons/hicolor/32x32/apps/$id.png
644 share/icons/hicolor/48x48/apps/$id.png
644 share/icons/hicolor/64x64/apps/$id.png
644 share/lintian/overrides/lumaveth
644 share/lumaveth/Earth.JPG
644 share/lumaveth/SOURCES.md
644 share/lumaveth/init.txt
644 share/man/man6/lumaveth.6.gz
644 share/metainfo/$id.metainfo.xml"
actual=$(cd "$root" && find . ! -type d -printf '%m %P\n' | LC_ALL=C sort -k2)
Check "exactly the program's files, no test or benchmark, with their modes" \
    diff <(echo "$expected") <(echo "$actual")

for file in init.txt Earth.JPG SOURCES.md; do
    Check "share/lumaveth/$file is data/$file" cmp "$source_dir/data/$file" "$root/share/lumaveth/$file"
done
Check "the launcher is a POSIX shell script" sh -n "$launcher"
Check "the program is an executable" sh -c 'file -b "$1" | grep -q "ELF.*executable"' sh \
    "$root/libexec/lumaveth/lumaveth"

desktop="$root/share/applications/$id.desktop"
Check "the menu entry passes desktop-file-validate" desktop-file-validate "$desktop"
Check "the menu entry starts the launcher on the PATH" grep -qx 'Exec=lumaveth' "$desktop"
Check "the menu entry's icon is the application id" grep -qx "Icon=$id" "$desktop"
metainfo="$root/share/metainfo/$id.metainfo.xml"
Check "the metainfo passes appstreamcli validate --no-net" appstreamcli validate --no-net "$metainfo"
Check "the metainfo names the menu entry" grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo"
Check "the metainfo has a screenshot" grep -q '<image type="source"[^>]*>https://[^<]*\.png</image>' "$metainfo"

# PngSize FILE: width x height from the PNG header, when the file is a PNG with an alpha channel.
PngSize() {
    python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read(33)
if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR" or data[25] != 6:
    sys.exit("not an RGBA PNG")
print("%dx%d" % struct.unpack(">II", data[16:24]))
PY
}
for size in 16 32 48 64 128 256; do
    icon="$root/share/icons/hicolor/${size}x${size}/apps/$id.png"
    Check "the ${size}x${size} icon is an RGBA PNG of that size" test "$(PngSize "$icon")" = "${size}x${size}"
done
# The 32 x 32 icon is the window's icon, smoothed: where the window icon is transparent or opaque
# the desktop icon is too (the rim's pixels may be partly covered).
IconsAgree() {
    python3 - "$source_dir/resources/lumaveth.ico" "$root/share/icons/hicolor/32x32/apps/$id.png" <<'PY'
import struct, sys, zlib
ico = open(sys.argv[1], "rb").read()
count = struct.unpack("<H", ico[4:6])[0]
for i in range(count):
    w, h, _, _, _, bits, size, offset = struct.unpack("<BBBBHHII", ico[6 + 16 * i:22 + 16 * i])
    if w == 32:
        break
else:
    sys.exit("no 32x32 image")
mask_row = 4
mask = ico[offset + 40 + 64 + 32 * 16:offset + size]
transparent = [[mask[(31 - y) * mask_row + x // 8] & (0x80 >> (x % 8)) != 0 for x in range(32)]
               for y in range(32)]
png = open(sys.argv[2], "rb").read()
pos, idat = 8, b""
while pos < len(png):
    length = struct.unpack(">I", png[pos:pos + 4])[0]
    if png[pos + 4:pos + 8] == b"IDAT":
        idat += png[pos + 8:pos + 8 + length]
    pos += 12 + length
raw = zlib.decompress(idat)
stride = 1 + 32 * 4
bad = 0
for y in range(32):
    if raw[y * stride] != 0:
        sys.exit("unexpected PNG filter")
    for x in range(32):
        alpha = raw[y * stride + 1 + 4 * x + 3]
        if (transparent[y][x] and alpha > 128) or (not transparent[y][x] and alpha < 128):
            bad += 1
if bad > 8:
    sys.exit("%d pixels disagree" % bad)
PY
}
Check "the 32x32 icon has the window icon's outline" IconsAgree

manual="$root/share/man/man6/lumaveth.6.gz"
Check "the manual page is compressed without name or time" \
    sh -c 'gzip -t "$1" && test "$(od -An -tu1 -j4 -N4 "$1" | tr -s " ")" = " 0 0 0 0"' sh "$manual"
Check "the manual page has a NAME line for whatis" sh -c 'lexgrog "$1" | grep -q "lumaveth - "' sh "$manual"
warnings=$(LC_ALL=C MANWIDTH=80 man --warnings -l "$manual" 2>&1 >"$tmp/manual.txt")
Check "the manual page formats without warnings" test -z "$warnings"
# shellcheck disable=SC2088  # the manual writes the folder with a tilde, as text to find
for text in Esc F4 F12 Ctrl+L colorbit multisample synchronization \
    share/lumaveth/ SOURCES.md "XDG_DATA_HOME/lumaveth/data/init.txt" "~/.local/share/lumaveth" \
    screen000.bmp; do
    Check "the manual page says $text" grep -qF -- "$text" "$tmp/manual.txt"
done
Finish
