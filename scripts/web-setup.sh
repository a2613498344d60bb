#!/usr/bin/env bash
# Everything the browser build and its browser test need, besides scripts/setup.sh: Debian's
# emscripten, chromium and the tools to unpack source packages; SDL2's, SQLite's and FreeType's sources
# from Debian's source packages (SQLite as its amalgamation); puppeteer-core from the npm
# registry, which drives the installed chromium and downloads no browser. All of it is kept
# under build/web-deps/ and fetched again only when missing. Quiet when everything is there.
set -euo pipefail
cd "$(dirname "$0")/.."
deps="$PWD/build/web-deps"
puppeteer_version="24.15.0"

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

packages=(emscripten chromium dpkg-dev tcl nodejs npm)
missing=()
for p in "${packages[@]}"; do
  # node and npm may come from elsewhere than Debian; a working command is enough.
  case "$p" in nodejs) command -v node >/dev/null && continue ;; npm) command -v npm >/dev/null && continue ;; esac
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
updated=0
apt_update() {
  [ "$updated" -eq 1 ] && return
  $sudo apt-get update -qq >/dev/null
  updated=1
}
if [ ${#missing[@]} -gt 0 ]; then
  apt_update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Source packages need a deb-src line for the same archive as the binary ones.
fetch_source() { # NAME: unpacks Debian's source package NAME into $deps/src/NAME
  local name="$1" dir="$deps/src/$1"
  [ -f "$dir/.unpacked" ] && return
  if ! apt-get source --print-uris -qq "$name" >/dev/null 2>&1; then
    if ! grep -rqs "deb-src" /etc/apt/sources.list /etc/apt/sources.list.d/; then
      printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" \
        "Suites: $(. /etc/os-release && echo "$VERSION_CODENAME")" "Components: main" \
        "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" |
        $sudo tee /etc/apt/sources.list.d/wildbeast-src.sources >/dev/null
    fi
    updated=0
    apt_update
  fi
  rm -rf "$dir" "$deps/src/$name.download"
  mkdir -p "$deps/src/$name.download"
  (cd "$deps/src/$name.download" && apt-get source -qq --download-only "$name" >/dev/null 2>&1 &&
     dpkg-source -x --no-check ./*.dsc "$dir" >/dev/null)
  rm -rf "$deps/src/$name.download"
  rm -f "$deps/src/"*.tar.* # dpkg-source leaves the upstream archives beside the tree
  touch "$dir/.unpacked"
}
mkdir -p "$deps/src"
fetch_source libsdl2
fetch_source sqlite3
fetch_source freetype

# SQLite's amalgamation: one C file, made by its own build.
if [ ! -f "$deps/sqlite/sqlite3.c" ]; then
  rm -rf "$deps/sqlite-build" && mkdir -p "$deps/sqlite-build" "$deps/sqlite"
  (cd "$deps/sqlite-build" && "$deps/src/sqlite3/configure" >/dev/null 2>&1 &&
     make sqlite3.c >/dev/null 2>&1)
  cp "$deps/sqlite-build/sqlite3.c" "$deps/sqlite-build/sqlite3.h" "$deps/sqlite/"
  rm -rf "$deps/sqlite-build"
fi

# The browser test's driver.
if [ ! -f "$deps/node/node_modules/puppeteer-core/package.json" ] ||
   ! grep -q "\"version\": \"$puppeteer_version\"" "$deps/node/node_modules/puppeteer-core/package.json"; then
  mkdir -p "$deps/node"
  PUPPETEER_SKIP_DOWNLOAD=1 npm install --silent --no-audit --no-fund --prefix "$deps/node" \
    "puppeteer-core@$puppeteer_version" >/dev/null
fi
