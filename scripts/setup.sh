#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the tools need. Idempotent and quiet:
# prints nothing when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build clang libclang-rt-14-dev clang-format
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsqlite3-dev libcurl4-openssl-dev libssl-dev zlib1g-dev ca-certificates
  libcpp-httplib-dev nlohmann-json3-dev libstb-dev libcli11-dev
  librsvg2-bin optipng pkg-config python3 sox hyperfine nodejs
  libsdl2-dev libx11-dev xvfb libepoxy-dev libtinygltf-dev libfreetype-dev libgl1-mesa-dri libegl1 fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq >/dev/null
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
