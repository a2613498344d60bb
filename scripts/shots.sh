#!/usr/bin/env bash
# Regenerates the README's pictures in docs/images/ with the game itself, offscreen (no display
# needed; Mesa's software OpenGL serves where there is no GPU):
#   start-detecting.png  the start screen while the country lookup is still waiting: the spinner
#   start-consent.png    a start in Germany: flag, "Germany, Europe", the globe's marker, the
#                        consent panel
#   menu.png             the menu
#   wolf-run.png         the wolf running through its level
# A small geolocation responder on 127.0.0.1 stands in for the real lookup: under /de it answers
# like the real service does for a German address, under /wait it never answers.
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
responder=""
cleanup() {
  [ -n "$responder" ] && kill "$responder" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

python3 - "$tmp/port" <<'EOF' &
import http.server, sys, threading, time
# Like the real service, every text member is followed by a comma.
germany = (b'{"countryCode":"DE","countryName":"Germany","longitude":"10.45",'
           b'"latitude":"51.17","timezone":"Europe/Berlin"}')
class Lookup(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        if self.path.startswith("/wait/"):
            time.sleep(60)
            return
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(germany)))
        self.end_headers()
        self.wfile.write(germany)
    def log_message(self, *args):
        pass
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Lookup)
server.daemon_threads = True
with open(sys.argv[1] + ".part", "w") as f:
    f.write(str(server.server_address[1]))
import os
os.rename(sys.argv[1] + ".part", sys.argv[1])
server.serve_forever()
EOF
responder=$!
for _ in $(seq 100); do [ -s "$tmp/port" ] && break; sleep 0.05; done
port=$(cat "$tmp/port")

# Each run keeps its own preferences, so no saved country skips the lookup.
shot() { # name, then the game's arguments
  local name=$1
  shift
  "$game" --pace fast --data-dir "$tmp/data-$name" --input "$tmp/none.json" "$@" >"$tmp/$name.log" 2>&1 ||
    { cat "$tmp/$name.log" >&2; exit 1; }
  echo "$out/$name.png"
}
echo '[]' >"$tmp/none.json"

shot start-detecting --ip-lookup-url "http://127.0.0.1:$port/wait" --frames 31 \
  --screenshot "30:$out/start-detecting.png"
# Four seconds: the lookup has answered and the globe's locator has eased onto Germany.
shot start-consent --ip-lookup-url "http://127.0.0.1:$port/de" --frames 241 \
  --screenshot "240:$out/start-consent.png"
shot menu --scene Menu --frames 3 --screenshot "2:$out/menu.png"
cat >"$tmp/run.json" <<'EOF'
[{"frame": 0, "hold": ["ArrowUp"], "axis": {"Vertical": 1}},
 {"frame": 60, "axis": {"Horizontal": 0.4}},
 {"frame": 100, "axis": {"Horizontal": 0}}]
EOF
"$game" --pace fast --data-dir "$tmp/data-wolf" --scene Wolf --input "$tmp/run.json" --frames 151 \
  --screenshot "150:$out/wolf-run.png" >"$tmp/wolf.log" 2>&1 || { cat "$tmp/wolf.log" >&2; exit 1; }
echo "$out/wolf-run.png"
