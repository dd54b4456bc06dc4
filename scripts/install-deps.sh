#!/usr/bin/env bash
# Installs everything Quillmar needs to build, run and test on Debian or Ubuntu.
# Both README commands and CI call this one script, so the list lives only here.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-5compat-dev qt6-tools-dev-tools
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  libqt6sql6-sqlite libsqlite3-dev
  libgl-dev libxkbcommon-dev
  libboost-dev
  libxlsxwriter-dev libreadstat-dev
  clang libclang-rt-14-dev
  librsvg2-bin xvfb xauth x11-utils xdotool fonts-dejavu-core
  desktop-file-utils appstream dpkg-dev file dbus-daemon
  r-base-core r-cran-haven r-cran-readxl r-cran-mass pspp
)

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update
  "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
