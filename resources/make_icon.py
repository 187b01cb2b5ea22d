#!/usr/bin/env python3
"""Draws the program's icon, a blue and green globe, and writes lumaveth.ico beside this script.

The file holds first a 32x32 and a 16x16 image with the 16 colours of the standard Windows palette
(4 bits per pixel), each with its AND mask for the transparent corners: the window's icon, and
what a 16-colour display shows. Then the full-colour images Windows picks from for its lists,
the Start menu, the taskbar and Explorer: 16, 24, 32, 48, 64 and 128 pixels as 32-bit BMP with
alpha (and an AND mask for whoever ignores the alpha), and 256 pixels as PNG, the usual form of
that size. Run it again after a change to the picture and commit the .ico it writes.

With --png DIR NAME it writes the same picture for the desktop's icon theme instead:
DIR/SIZExSIZE/NAME.png at 16, 32, 48, 64, 128 and 256 pixels, 8-bit RGBA, each pixel the average
of a grid of samples of the drawing, so the edge and the coast lines are smooth at large sizes.
The build runs this mode; the .ico stays the committed one.
"""
import math
import os
import struct
import sys
import zlib

# The standard 16-colour palette, as (red, green, blue).
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
GREEN, NAVY, TEAL, SILVER, LIME, BLUE, WHITE = 2, 4, 6, 7, 10, 12, 15


def land(longitude, latitude):
    """Made-up continents: a smooth function of the position on the sphere."""
    value = (math.sin(2.0 * longitude + 0.6) * math.cos(1.7 * latitude)
             + 0.6 * math.sin(3.0 * latitude - longitude)
             + 0.35 * math.cos(5.0 * longitude + 2.0 * latitude))
    return value > 0.55


def colour_at(x, y, size):
    """The palette index at position (x, y) of a size x size icon, pixel centres at integers, or
    None outside the globe."""
    centre = (size - 1) / 2.0
    radius = size / 2.0 - 0.25
    dx = (x - centre) / radius
    dy = (y - centre) / radius
    d2 = dx * dx + dy * dy
    if d2 > 1.0:
        return None
    if d2 > (1.0 - 2.2 / size) ** 2:
        return NAVY
    dz = math.sqrt(1.0 - d2)
    latitude = math.asin(-dy)
    longitude = math.atan2(dx, dz)
    light = -0.45 * dx - 0.45 * dy + 0.77 * dz
    if abs(latitude) > 1.25:
        return WHITE if light > 0.3 else SILVER
    if land(longitude, latitude):
        return LIME if light > 0.45 else GREEN
    colour = BLUE if light > 0.3 else NAVY
    if light > 0.93:
        colour = TEAL
    return colour


def draw(size):
    """Rows top-down of (colour index, transparent) pairs."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            colour = colour_at(x, y, size)
            row.append((0, True) if colour is None else (colour, False))
        rows.append(row)
    return rows


def image_bytes(size):
    """A 16-colour image of the ICO file: BITMAPINFOHEADER, palette, XOR rows, AND rows."""
    rows = draw(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b"".join(struct.pack("BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    xor_row = ((size * 4 + 31) // 32) * 4
    and_row = ((size + 31) // 32) * 4
    xor = bytearray()
    mask = bytearray()
    for row in reversed(rows):  # bottom-up
        line = bytearray(xor_row)
        bits = bytearray(and_row)
        for x, (colour, transparent) in enumerate(row):
            line[x // 2] |= colour << (4 if x % 2 == 0 else 0)
            if transparent:
                bits[x // 8] |= 0x80 >> (x % 8)
        xor += line
        mask += bits
    return header + palette + bytes(xor) + bytes(mask)


PNG_SIZES = [16, 32, 48, 64, 128, 256]
SAMPLES = 4  # per pixel and axis


def smooth_rows(size):
    """Rows top-down of (red, green, blue, alpha): each pixel averages SAMPLES x SAMPLES points of
    the drawing, colour weighted by coverage (premultiplied), so transparent corners do not darken
    the rim."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            red = green = blue = covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    colour = colour_at(x - 0.5 + (sx + 0.5) / SAMPLES,
                                       y - 0.5 + (sy + 0.5) / SAMPLES, size)
                    if colour is None:
                        continue
                    r, g, b = PALETTE[colour]
                    red += r
                    green += g
                    blue += b
                    covered += 1
            if covered:
                row.append((round(red / covered), round(green / covered),
                            round(blue / covered), round(255 * covered / SAMPLES ** 2)))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def png_bytes(size):
    """The icon as an 8-bit RGBA PNG file."""
    raw = bytearray()
    for row in smooth_rows(size):
        raw.append(0)  # filter: none
        for pixel in row:
            raw += bytes(pixel)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


TRUE_COLOUR_SIZES = [16, 24, 32, 48, 64, 128]


def true_colour_bytes(size):
    """A 32-bit image of the ICO file: BITMAPINFOHEADER, BGRA rows with straight alpha, AND rows
    (set where the pixel is fully transparent); both bottom-up."""
    rows = smooth_rows(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    and_row = ((size + 31) // 32) * 4
    xor = bytearray()
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(and_row)
        for x, (red, green, blue, alpha) in enumerate(row):
            xor += bytes((blue, green, red, alpha))
            if alpha == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(xor) + bytes(mask)


def write_pngs(directory, name):
    for size in PNG_SIZES:
        folder = os.path.join(directory, "%dx%d" % (size, size))
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name + ".png"), "wb") as out:
            out.write(png_bytes(size))


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--png":
        write_pngs(sys.argv[2], sys.argv[3])
        return
    if len(sys.argv) != 1:
        sys.exit("usage: make_icon.py [--png DIR NAME]")
    # (size, colours in the directory entry, bits per pixel, bytes of the image)
    images = [(size, 16, 4, image_bytes(size)) for size in (32, 16)]
    images += [(size, 0, 32, true_colour_bytes(size)) for size in TRUE_COLOUR_SIZES]
    images.append((256, 0, 32, png_bytes(256)))
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries = b""
    for size, colours, bits, data in images:
        # A width or height of 256 is written as 0.
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, colours, 0, 1, bits, len(data),
                               offset)
        offset += len(data)
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lumaveth.ico")
    with open(path, "wb") as out:
        out.write(directory + entries + b"".join(data for _, _, _, data in images))


if __name__ == "__main__":
    main()
