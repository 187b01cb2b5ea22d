#!/usr/bin/env python3
"""Draws the program's icon, a blue and green globe, and writes lumaveth.ico beside this script.

The file holds a 32x32 and a 16x16 image with the 16 colours of the standard Windows palette
(4 bits per pixel), each with its AND mask for the transparent corners. Run it again after a
change to the picture and commit the .ico it writes.
"""
import math
import os
import struct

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


def draw(size):
    """Rows top-down of (colour index, transparent) pairs."""
    centre = (size - 1) / 2.0
    radius = size / 2.0 - 0.25
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            dx = (x - centre) / radius
            dy = (y - centre) / radius
            d2 = dx * dx + dy * dy
            if d2 > 1.0:
                row.append((0, True))
                continue
            if d2 > (1.0 - 2.2 / size) ** 2:
                row.append((NAVY, False))
                continue
            dz = math.sqrt(1.0 - d2)
            latitude = math.asin(-dy)
            longitude = math.atan2(dx, dz)
            light = -0.45 * dx - 0.45 * dy + 0.77 * dz
            if abs(latitude) > 1.25:
                colour = WHITE if light > 0.3 else SILVER
            elif land(longitude, latitude):
                colour = LIME if light > 0.45 else GREEN
            else:
                colour = BLUE if light > 0.3 else NAVY
                if light > 0.93:
                    colour = TEAL
            row.append((colour, False))
        rows.append(row)
    return rows


def image_bytes(size):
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


def main():
    sizes = [32, 16]
    images = [image_bytes(size) for size in sizes]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries = b""
    for size, data in zip(sizes, images):
        entries += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lumaveth.ico")
    with open(path, "wb") as out:
        out.write(directory + entries + b"".join(images))


if __name__ == "__main__":
    main()
