#!/usr/bin/env python3
"""Draws the simulated ad network's interstitial: a neutral full-screen creative of our own with a
plain "Ad" mark (no brand, no product), and the close control laid over it.

  assets/ads/interstitial.png   1080x1920, opaque, portrait
  assets/ads/close.png           128x128, round, semi-transparent dark disc with a white cross

The creative keeps its top-right corner (about 200x200 pixels) plain, where the close control is
meant to appear. Each image is written as SVG and rasterised by rsvg-convert (Debian package
librsvg2-bin); the texts are set in DejaVu Sans (fonts-dejavu-core), the same family the game
ships in assets/fonts/.

Usage: make_ad_images.py [ASSET_DIR]   (default: assets/ next to this repository's tools/)
"""

import os
import subprocess
import sys
import tempfile

WIDTH, HEIGHT = 1080, 1920
FONT = "DejaVu Sans"

INTERSTITIAL = f"""<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}"
     viewBox="0 0 {WIDTH} {HEIGHT}">
  <defs>
    <linearGradient id="ground" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#1d3b57"/>
      <stop offset="1" stop-color="#2b6e69"/>
    </linearGradient>
  </defs>
  <rect width="{WIDTH}" height="{HEIGHT}" fill="url(#ground)"/>

  <!-- The "Ad" mark, top left. -->
  <rect x="48" y="48" width="132" height="76" rx="14" fill="#f2c94c"/>
  <text x="114" y="103" font-family="{FONT}" font-weight="bold" font-size="48"
        text-anchor="middle" fill="#1b1b1b">Ad</text>

  <!-- An abstract emblem: rings around a play mark. -->
  <circle cx="540" cy="760" r="260" fill="none" stroke="#ffffff" stroke-opacity="0.18" stroke-width="28"/>
  <circle cx="540" cy="760" r="190" fill="#ffffff" fill-opacity="0.12"/>
  <path d="M 485 660 L 485 860 L 655 760 Z" fill="#ffffff" opacity="0.9"
        stroke="#ffffff" stroke-width="24" stroke-linejoin="round"/>

  <text x="540" y="1210" font-family="{FONT}" font-weight="bold" font-size="70"
        text-anchor="middle" fill="#ffffff">Sample advertisement</text>
  <text x="540" y="1300" font-family="{FONT}" font-size="40" text-anchor="middle"
        fill="#ffffff" fill-opacity="0.8">A stand-in creative of the offline ad network</text>

  <rect x="240" y="1500" width="600" height="140" rx="70" fill="#ffffff"/>
  <text x="540" y="1587" font-family="{FONT}" font-weight="bold" font-size="50"
        text-anchor="middle" fill="#23595a">Learn more</text>
</svg>
"""

CLOSE = """<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">
  <circle cx="64" cy="64" r="58" fill="#000000" fill-opacity="0.6"
          stroke="#ffffff" stroke-opacity="0.9" stroke-width="6"/>
  <path d="M 42 42 L 86 86 M 86 42 L 42 86" stroke="#ffffff" stroke-width="11"
        stroke-linecap="round"/>
</svg>
"""


def rasterise(svg, path):
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(svg)
        source = f.name
    try:
        subprocess.run(["rsvg-convert", "-f", "png", "-o", path, source], check=True)
    finally:
        os.unlink(source)
    print(f"wrote {path}")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets")
    out_dir = os.path.join(assets, "ads")
    os.makedirs(out_dir, exist_ok=True)
    rasterise(INTERSTITIAL, os.path.join(out_dir, "interstitial.png"))
    rasterise(CLOSE, os.path.join(out_dir, "close.png"))


if __name__ == "__main__":
    main()
