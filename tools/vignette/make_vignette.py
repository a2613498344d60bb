#!/usr/bin/env python3
"""Draws the start-up screen's vignette: a black RGBA image, clear in the middle and darker
towards the edges. It is drawn stretched over the whole screen, so a small image is enough.

Usage: tools/vignette/make_vignette.py [assets/Vignette.png]
"""
import math
import struct
import sys
import zlib

SIZE = 64


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "assets/Vignette.png"
    rows = []
    c = (SIZE - 1) / 2
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            d = math.hypot((x - c) / c, (y - c) / c) / math.sqrt(2)
            alpha = int(255 * min(1.0, max(0.0, (d - 0.45) / 0.55)) ** 1.5)
            row += [0, 0, 0, alpha]
        rows.append(row)
    with open(out, "wb") as f:
        f.write(png(SIZE, SIZE, rows))


if __name__ == "__main__":
    main()
