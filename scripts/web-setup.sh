#!/usr/bin/env bash
# Everything the browser build and its browser test need, besides scripts/setup.sh: Debian's
# emscripten, chromium and the tools to unpack source packages; SDL2's, SQLite's and FreeType's sources
# from Debian's source packages (SQLite as its amalgamation); puppeteer-core from the npm
# registry, which drives the installed chromium and downloads no browser. Then SDL2, SQLite and
# FreeType compiled for the browser (cmake/web-libraries), once per emscripten version, source
# version and recipe.
#
# All of it lives in a cache outside the clone, $WB_WEB_CACHE (default ~/.cache/wildbeast, or
# $XDG_CACHE_HOME/wildbeast), shared by every clone on the machine and by CI's later runs;
# build/web-deps and build/web-libs in the clone lead there. Fetched or compiled again only when
# missing. Quiet when everything is there.
set -euo pipefail
cd "$(dirname "$0")/.."
cache="${WB_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/wildbeast}"
deps="$cache/web-deps"
mkdir -p "$cache" build
# A clone from before the cache kept its own copy under build/web-deps: it becomes the cache's
# when the cache has none, else it goes.
if [ -d build/web-deps ] && [ ! -L build/web-deps ]; then
  if [ ! -e "$deps" ]; then mv build/web-deps "$deps"; else rm -rf build/web-deps; fi
fi
ln -sfn "$deps" build/web-deps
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

# The C libraries, compiled once into the cache. The key names everything their archives depend
# on; a half-made build never takes the key's place (it is renamed there only when complete).
key_of() {
  emcc --version | head -n 1
  cat cmake/WebLibraries.cmake cmake/web-libraries/CMakeLists.txt
  for name in libsdl2 sqlite3 freetype; do head -n 1 "$deps/src/$name/debian/changelog"; done
}
key="$(key_of | sha256sum | cut -c 1-16)"
libs="$cache/web-libs/$key"
if [ ! -f "$libs/lib/libwb_web_sdl2.a" ]; then
  echo "web-setup: compiling SDL2, SQLite and FreeType for the browser into $libs (once)"
  work="$(mktemp -d "$cache/web-libs.XXXXXX")"
  generator=()
  command -v ninja >/dev/null && generator=(-G Ninja)
  if ! { emcmake cmake -S cmake/web-libraries -B "$work/build" "${generator[@]}" \
           -DCMAKE_BUILD_TYPE=Release -DWB_WEB_DEPS="$deps" -DCMAKE_INSTALL_PREFIX="$work/out" &&
         cmake --build "$work/build" && cmake --install "$work/build"; } >"$work/log" 2>&1; then
    cat "$work/log" >&2
    rm -rf "$work"
    exit 1
  fi
  mkdir -p "$cache/web-libs"
  mv -T "$work/out" "$libs" 2>/dev/null || true # another run may have finished first
  rm -rf "$work"
fi
ln -sfn "$libs" build/web-libs
