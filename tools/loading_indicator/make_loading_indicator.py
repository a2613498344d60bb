#!/usr/bin/env python3
"""Draws the loading indicator: a white arc on transparent ground whose opacity fades from its
head to its tail, so that it reads as spinning when turned. Writes one PNG per density folder:
64x64 for 100percent/ and 128x128 for 200percent/ (the same drawing at twice the resolution).

Plain zlib + struct PNG writing, no imaging library needed. Our own drawing; no outside source.

Usage: make_loading_indicator.py [ASSET_DIR]   (default: assets/ next to this repository's tools/)
"""

import math
import os
import struct
import sys
import zlib

NAME = "loading_indicator"
SUPERSAMPLE = 4
ARC_DEGREES = 300.0  # length of the visible arc; the rest of the circle is the gap


def coverage(size, px, py):
    """Fraction of the pixel (px, py) covered by the arc, and the arc's opacity there."""
    outer = size * 0.5 - size / 32.0
    inner = outer - size * 0.14
    centre = size * 0.5
    hits = 0
    alpha_sum = 0.0
    for sy in range(SUPERSAMPLE):
        for sx in range(SUPERSAMPLE):
            x = px + (sx + 0.5) / SUPERSAMPLE - centre
            y = py + (sy + 0.5) / SUPERSAMPLE - centre
            r = math.hypot(x, y)
            if r < inner or r > outer:
                continue
            # Angle clockwise on screen from the top (y grows downwards in the image).
            a = math.degrees(math.atan2(x, -y)) % 360.0
            if a > ARC_DEGREES:
                continue
            hits += 1
            # Head at ARC_DEGREES fully opaque, tail at 0 nearly clear.
            alpha_sum += 0.1 + 0.9 * (a / ARC_DEGREES)
    n = SUPERSAMPLE * SUPERSAMPLE
    return alpha_sum / n if hits else 0.0


def png_bytes(size):
    rows = bytearray()
    for py in range(size):
        rows.append(0)  # filter type: none
        for px in range(size):
            a = coverage(size, px, py)
            rows += bytes((255, 255, 255, int(round(a * 255))))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets")
    for folder, size in (("100percent", 64), ("200percent", 128)):
        out_dir = os.path.join(assets, folder)
        os.makedirs(out_dir, exist_ok=True)
        path = os.path.join(out_dir, NAME + ".png")
        with open(path, "wb") as f:
            f.write(png_bytes(size))
        print(f"wrote {path} ({size}x{size})")


if __name__ == "__main__":
    main()
