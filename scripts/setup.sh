#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Tavrin needs; does nothing when all are present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libfreetype-dev fonts-dejavu-core
  libtiff-dev libtiff-tools libgif-dev libpng-dev libsane-dev libsane1 libsane-common sane-utils
  libjpeg62-turbo-dev libjpeg-turbo-progs imagemagick
  xvfb xauth hyperfine time
  desktop-file-utils libxml2-utils bash-completion
  clang libclang-rt-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
