#!/usr/bin/env bash
# The browser build's home-screen icons (app/web/icon-192.png, icon-512.png): the wolf from its
# pose scene, drawn by the game itself at each size (needs build/release: scripts/test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
for size in 192 512; do
  build/release/app/wildbeast --scene WolfPoses --screen "${size}x${size}" --dpi 160 --frames 3 \
    --mute --screenshot "2:app/web/icon-$size.png" >/dev/null
done
