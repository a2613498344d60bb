#!/usr/bin/env python3
"""Draws the on-screen touch controls: white shapes with straight (not premultiplied) alpha on a
transparent ground, neutral so they sit over any scene. Every pixel is white, the transparent ones
too, so that filtering at the edges never pulls in a dark fringe.

Writes into <ASSET_DIR>/100percent/touch/ and <ASSET_DIR>/200percent/touch/ (the same drawing at
twice the resolution; sizes in pixels at 100 %):

  stick_base.png      144x144  ring of the virtual stick, faint inside, four direction ticks
  stick_knob.png       64x64   the knob that follows the finger
  button.png           80x80   a round button, released
  button_pressed.png   80x80   the same button while held (fuller)

Plain zlib + struct PNG writing, no imaging library needed. Our own drawing; no outside source.

Usage: make_touch_controls.py [ASSET_DIR]   (default: assets/ next to this repository's tools/)
"""

import math
import os
import struct
import sys
import zlib

SUPERSAMPLE = 4


def ring_alpha(r, outer, width, edge_alpha, fill_alpha):
    """Alpha at radius r of a disc of radius `outer` with a rim `width` wide."""
    if r > outer:
        return 0.0
    if r > outer - width:
        return edge_alpha
    return fill_alpha


def stick_base(x, y, size):
    c = size / 2.0
    dx, dy = x - c, y - c
    r = math.hypot(dx, dy)
    outer = c - size / 72.0
    a = ring_alpha(r, outer, size * 0.045, 0.6, 0.12)
    # Direction ticks: small triangles pointing outwards near the rim, up/down/left/right.
    for ux, uy in ((0, -1), (0, 1), (-1, 0), (1, 0)):
        along = dx * ux + dy * uy  # distance from the centre towards the tick
        across = abs(dx * uy - dy * ux)
        tip, base = outer * 0.86, outer * 0.72
        if base <= along <= tip and across <= (tip - along) * 0.9:
            a = max(a, 0.5)
    return a


def stick_knob(x, y, size):
    c = size / 2.0
    r = math.hypot(x - c, y - c)
    return ring_alpha(r, c - size / 32.0, size * 0.07, 0.8, 0.5)


def button(x, y, size):
    c = size / 2.0
    r = math.hypot(x - c, y - c)
    return ring_alpha(r, c - size / 40.0, size * 0.06, 0.65, 0.22)


def button_pressed(x, y, size):
    c = size / 2.0
    r = math.hypot(x - c, y - c)
    return ring_alpha(r, c - size / 40.0, size * 0.06, 0.85, 0.5)


IMAGES = (
    ("stick_base", 144, stick_base),
    ("stick_knob", 64, stick_knob),
    ("button", 80, button),
    ("button_pressed", 80, button_pressed),
)


def png_bytes(size, shape):
    rows = bytearray()
    n = SUPERSAMPLE * SUPERSAMPLE
    for py in range(size):
        rows.append(0)  # filter type: none
        for px in range(size):
            total = 0.0
            for sy in range(SUPERSAMPLE):
                for sx in range(SUPERSAMPLE):
                    total += shape(px + (sx + 0.5) / SUPERSAMPLE, py + (sy + 0.5) / SUPERSAMPLE, size)
            rows += bytes((255, 255, 255, int(round(total / n * 255))))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets")
    for folder, scale in (("100percent", 1), ("200percent", 2)):
        out_dir = os.path.join(assets, folder, "touch")
        os.makedirs(out_dir, exist_ok=True)
        for name, size, shape in IMAGES:
            path = os.path.join(out_dir, name + ".png")
            with open(path, "wb") as f:
                f.write(png_bytes(size * scale, shape))
            print(f"wrote {path} ({size * scale}x{size * scale})")


if __name__ == "__main__":
    main()
