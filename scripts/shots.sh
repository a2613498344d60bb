#!/usr/bin/env bash
# Regenerates the README's pictures in docs/images/ with the game itself, offscreen (no display
# needed; Mesa's software OpenGL serves where there is no GPU):
#   start-detecting.png  the start screen while the country lookup is still waiting: the spinner
#   start-consent.png    a start in Germany: flag, "Germany, Europe", the globe's marker, the
#                        consent panel
#   menu.png             the menu
#   wolf-run.png         the wolf running through its level
#   play-touch.png       the wolf played with two fingers: the stick (centre 240,1620, radius
#                        150 on the 1080x1920 screen) pushed forward and right, the stance held
#   play-touch-more.png  the ape with its "more" button (centre 700,1540) open, a finger on the
#                        second attack
#   round-pause.png      the wolf's level paused (Escape): the pause overlay over the dimmed game
#   round-results.png    the results panel once the wolf's 90-second round is over
#   wolf-strip.png,      each creature in its pose scene (speed 0, so it acts on the spot):
#   ape-strip.png        idle, walk, battle run, two attacks (the wolf's bite and swipe, the
#                        ape's punch and slam) and mid-jump, side by side
# The German start answers its lookup with --debug-geography DE; the waiting one asks a local
# port that takes the connection and never answers.
# Usage: scripts/shots.sh [build dir, default build/release]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
game="$build/app/wildbeast"
if [ ! -x "$game" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target wildbeast
fi
out=docs/images
mkdir -p "$out"
tmp=$(mktemp -d)
silent=""
cleanup() {
  [ -n "$silent" ] && kill "$silent" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

# A listener that accepts and stays silent: the lookup waits as it would on a slow network.
python3 - "$tmp/port" <<'EOF' &
import os, socket, sys, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(16)
with open(sys.argv[1] + ".part", "w") as f:
    f.write(str(s.getsockname()[1]))
os.rename(sys.argv[1] + ".part", sys.argv[1])
time.sleep(600)
EOF
silent=$!
for _ in $(seq 100); do [ -s "$tmp/port" ] && break; sleep 0.05; done
port=$(cat "$tmp/port")
echo '[]' >"$tmp/none.json"

# Each run keeps its own preferences, so no saved country skips the lookup.
shot() { # name, input script, then the game's arguments
  local name=$1 input=$2
  shift 2
  "$game" --pace fast --data-dir "$tmp/data-$name" --input "$input" "$@" >"$tmp/$name.log" 2>&1 ||
    { cat "$tmp/$name.log" >&2; exit 1; }
  grep -q "Screenshot of frame" "$tmp/$name.log" || { cat "$tmp/$name.log" >&2; exit 1; }
  echo "$out/$name.png"
}

shot start-detecting "$tmp/none.json" --ip-lookup-url "http://127.0.0.1:$port" --frames 31 \
  --screenshot "30:$out/start-detecting.png"
# Four seconds: the lookup has answered and the globe's locator has eased onto Germany.
shot start-consent "$tmp/none.json" --debug-geography DE --frames 241 \
  --screenshot "240:$out/start-consent.png"
shot menu "$tmp/none.json" --scene Menu --frames 3 --screenshot "2:$out/menu.png"
cat >"$tmp/run.json" <<'EOF'
[{"frame": 0, "hold": ["ArrowUp"], "axis": {"Vertical": 1}},
 {"frame": 60, "axis": {"Horizontal": 0.4}},
 {"frame": 100, "axis": {"Horizontal": 0}}]
EOF
shot wolf-run "$tmp/run.json" --scene Wolf --frames 151 --screenshot "150:$out/wolf-run.png"
# Fingers as a player's: one on the stick, pushed forward and a little right; one on the stance.
cat >"$tmp/touch.json" <<'EOF'
[{"frame": 0, "touch": {"id": 1, "down": [240, 1620]}},
 {"frame": 1, "touch": {"id": 1, "move": [300, 1480]}},
 {"frame": 30, "touch": {"id": 2, "down": [960, 1440]}}]
EOF
shot play-touch "$tmp/touch.json" --scene Wolf --frames 91 --screenshot "90:$out/play-touch.png"
# The "more" button tapped open, then a finger on the second attack above it.
cat >"$tmp/more.json" <<'EOF'
[{"frame": 1, "touch": {"id": 1, "down": [700, 1540]}},
 {"frame": 3, "touch": {"id": 1, "up": [700, 1540]}},
 {"frame": 6, "touch": {"id": 2, "down": [820, 1260]}}]
EOF
shot play-touch-more "$tmp/more.json" --scene Ape --frames 12 --screenshot "10:$out/play-touch-more.png"
# The round: paused a second and a half in, and over after its 90 seconds.
cat >"$tmp/pause.json" <<'EOF'
[{"frame": 0, "hold": ["ArrowUp"], "axis": {"Vertical": 1}},
 {"frame": 90, "tap": ["Escape"]}]
EOF
shot round-pause "$tmp/pause.json" --scene Wolf --frames 101 --screenshot "100:$out/round-pause.png"
shot round-results "$tmp/run.json" --scene Wolf --frames 5411 \
  --screenshot "5410:$out/round-results.png"

# The creatures' motions: one run per creature, a picture at each moment, then a strip.
cat >"$tmp/wolf-strip.json" <<'EOF'
[{"frame": 60, "hold": ["ArrowUp"]},
 {"frame": 120, "hold": ["Digit2"]}, {"frame": 122, "release": ["Digit2"]},
 {"frame": 170, "release": ["ArrowUp"]},
 {"frame": 200, "tap": ["Pointer0"]},
 {"frame": 260, "tap": ["Pointer1"]},
 {"frame": 320, "tap": ["Space"]}]
EOF
# The ape's second attack is the slam (middle button); it jumps on the held "Jump" button.
sed -e 's/"tap": \["Pointer1"\]/"tap": ["Pointer2"]/' \
  -e 's/{"frame": 320, "tap": \["Space"\]}/{"frame": 320, "button": {"Jump": true}}, {"frame": 321, "button": {"Jump": false}}/' \
  "$tmp/wolf-strip.json" >"$tmp/ape-strip.json"
for creature in wolf:WolfPoses ape:ApePoses; do
  name=${creature%%:*}
  shots=()
  # idle, walk, battle run, 0.25 s into the first attack, 0.3 s into the second, mid-jump
  for at in 40:idle 100:walk 160:run 215:attack1 278:attack2 347:jump; do
    shots+=(--screenshot "${at%%:*}:$tmp/$name-${at##*:}.png")
  done
  shot "$name-poses" "$tmp/$name-strip.json" --scene "${creature##*:}" --screen 400x400 \
    --frames 360 "${shots[@]}" >/dev/null
  python3 scripts/png_strip.py "$out/$name-strip.png" \
    "$tmp/$name"-{idle,walk,run,attack1,attack2,jump}.png
  echo "$out/$name-strip.png"
done

# Smaller files for the README, the same pixels.
if command -v optipng >/dev/null; then
  optipng -quiet -o2 "$out"/*.png
fi
