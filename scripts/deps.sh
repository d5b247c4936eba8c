#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12, when missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-multimedia-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libasound2-dev libxcb1-dev libpulse-dev libespeak-ng-dev espeak-ng espeak-ng-data
  libcurl4-openssl-dev python3 python3-pyftpdlib sox
  pulseaudio pulseaudio-utils libasound2-plugins libsox-fmt-mp3
  libpocketsphinx-dev libsphinxbase-dev pocketsphinx-en-us
  clang-16 libclang-rt-16-dev
  fonts-dejavu-core xvfb xauth desktop-file-utils imagemagick xdotool
  openbox trayer x11-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
