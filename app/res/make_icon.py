#!/usr/bin/env python3
"""Builds a 32 x 32, 16-colour .ico file from a text pixel map: make_icon.py MAP ICO."""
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
SIZE = 32


def read_map(path):
    with open(path, encoding="ascii") as f:
        rows = [line.rstrip("\n") for line in f if not line.startswith("#") and line.strip()]
    if len(rows) != SIZE or any(len(r) != SIZE for r in rows):
        sys.exit(f"{path}: the map must be {SIZE} rows of {SIZE} characters")
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch != TRANSPARENT and ch not in INDEX:
                sys.exit(f"{path}:{y + 1}: unknown colour character {ch!r} at column {x + 1}")
    return rows


def image_bytes(rows):
    # Rows are stored bottom-up: 4 bits per pixel (16 bytes a row), then the 1-bit mask (4 bytes a row).
    xor = bytearray()
    mask = bytearray()
    for row in reversed(rows):
        for x in range(0, SIZE, 2):
            hi, lo = (INDEX.get(ch, 0) for ch in row[x:x + 2])
            xor.append(hi << 4 | lo)
        bits = 0
        for ch in row:
            bits = bits << 1 | (ch == TRANSPARENT)
        mask += bits.to_bytes(SIZE // 8, "big")
    palette = b"".join(struct.pack("<BBBB", c & 0xFF, c >> 8 & 0xFF, c >> 16, 0) for _, c in PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    return header + palette + bytes(xor) + bytes(mask)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_icon.py MAP ICO")
    image = image_bytes(read_map(sys.argv[1]))
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    with open(sys.argv[2], "wb") as f:
        f.write(directory + entry + image)


if __name__ == "__main__":
    main()
