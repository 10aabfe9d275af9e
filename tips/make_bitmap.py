#!/usr/bin/env python3
"""Builds a 26 x 32, 16-colour .bmp file from a text pixel map: make_bitmap.py MAP BMP."""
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
WIDTH, HEIGHT = 26, 32


def read_map(path):
    with open(path, encoding="ascii") as f:
        rows = [line.rstrip("\n") for line in f if not line.startswith("#") and line.strip()]
    if len(rows) != HEIGHT or any(len(r) != WIDTH for r in rows):
        sys.exit(f"{path}: the map must be {HEIGHT} rows of {WIDTH} characters")
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch not in INDEX:
                sys.exit(f"{path}:{y + 1}: unknown colour character {ch!r} at column {x + 1}")
    return rows


def pixel_bytes(rows):
    # Rows are stored bottom-up, two pixels a byte, each row padded to a multiple of 4 bytes.
    stride = (WIDTH * 4 + 31) // 32 * 4
    data = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for x in range(0, WIDTH, 2):
            hi = INDEX[row[x]]
            lo = INDEX[row[x + 1]] if x + 1 < WIDTH else 0
            line.append(hi << 4 | lo)
        data += line + bytes(stride - len(line))
    return bytes(data)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_bitmap.py MAP BMP")
    pixels = pixel_bytes(read_map(sys.argv[1]))
    palette = b"".join(struct.pack("<BBBB", c & 0xFF, c >> 8 & 0xFF, c >> 16, 0) for _, c in PALETTE)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 4, 0, len(pixels), 2835, 2835, 16, 16)
    offset = 14 + len(info) + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    with open(sys.argv[2], "wb") as f:
        f.write(header + info + palette + pixels)


if __name__ == "__main__":
    main()
