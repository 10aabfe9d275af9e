#!/usr/bin/env python3
"""Builds a 16-colour Windows bitmap or icon from a text pixel map.

    pixmap.py bmp MAP OUT.bmp WIDTH HEIGHT    every character a colour
    pixmap.py ico MAP OUT.ico SIZE            '.' is transparent

A map is rows of colour characters (lines starting with '#' and blank lines are skipped).
"""
import struct
import sys

# The 16 standard colours, in palette order, with the map character of each.
PALETTE = [
    ("k", 0x000000), ("m", 0x800000), ("g", 0x008000), ("o", 0x808000),
    ("n", 0x000080), ("p", 0x800080), ("t", 0x008080), ("s", 0xC0C0C0),
    ("d", 0x808080), ("r", 0xFF0000), ("l", 0x00FF00), ("y", 0xFFFF00),
    ("b", 0x0000FF), ("f", 0xFF00FF), ("a", 0x00FFFF), ("w", 0xFFFFFF),
]
INDEX = {ch: i for i, (ch, _) in enumerate(PALETTE)}
TRANSPARENT = "."


def read_map(path, width, height, allowed):
    with open(path, encoding="ascii") as f:
        rows = [line.rstrip("\n") for line in f if not line.startswith("#") and line.strip()]
    if len(rows) != height or any(len(r) != width for r in rows):
        sys.exit(f"{path}: the map must be {height} rows of {width} characters")
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch not in allowed:
                sys.exit(f"{path}:{y + 1}: unknown colour character {ch!r} at column {x + 1}")
    return rows


def palette_bytes():
    return b"".join(struct.pack("<BBBB", c & 0xFF, c >> 8 & 0xFF, c >> 16, 0) for _, c in PALETTE)


def pixel_bytes(rows, width):
    # Rows are stored bottom-up, two pixels a byte, each row padded to a multiple of 4 bytes.
    stride = (width * 4 + 31) // 32 * 4
    data = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for x in range(0, width, 2):
            hi = INDEX.get(row[x], 0)
            lo = INDEX.get(row[x + 1], 0) if x + 1 < width else 0
            line.append(hi << 4 | lo)
        data += line + bytes(stride - len(line))
    return bytes(data)


def mask_bytes(rows, width):
    # The AND mask: one bit a pixel, set where the icon is transparent, rows padded to 4 bytes.
    stride = (width + 31) // 32 * 4
    data = bytearray()
    for row in reversed(rows):
        bits = 0
        for ch in row:
            bits = bits << 1 | (ch == TRANSPARENT)
        bits <<= stride * 8 - width
        data += bits.to_bytes(stride, "big")
    return bytes(data)


def write_bmp(map_path, out_path, width, height):
    pixels = pixel_bytes(read_map(map_path, width, height, INDEX), width)
    palette = palette_bytes()
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(pixels), 2835, 2835, 16, 16)
    offset = 14 + len(info) + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    with open(out_path, "wb") as f:
        f.write(header + info + palette + pixels)


def write_ico(map_path, out_path, size):
    rows = read_map(map_path, size, size, set(INDEX) | {TRANSPARENT})
    xor = pixel_bytes(rows, size)
    mask = mask_bytes(rows, size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    image = header + palette_bytes() + xor + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), 6 + 16)
    with open(out_path, "wb") as f:
        f.write(directory + entry + image)


def main(args):
    if len(args) == 5 and args[0] == "bmp":
        write_bmp(args[1], args[2], int(args[3]), int(args[4]))
    elif len(args) == 4 and args[0] == "ico":
        write_ico(args[1], args[2], int(args[3]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
