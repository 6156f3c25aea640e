#!/usr/bin/env bash
# Installs the Debian packages the build, the programs and the tests need; a no-op when all are there.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-l10n-tools qt6-translations-l10n
  libmpv-dev libsqlite3-dev libx11-dev libxcb-shm0-dev libcdio-dev libiso9660-dev vcdimager genisoimage
  libavformat-dev libavcodec-dev libavutil-dev libswresample-dev libswscale-dev libzip-dev libuchardet-dev libopencc-dev libopencc-data
  libgtest-dev libgmock-dev libbenchmark-dev
  ffmpeg espeak-ng sox
  xvfb xauth x11-utils xdotool imagemagick mpv
  fonts-dejavu-core fonts-liberation2 fonts-noto-cjk python3-fonttools
  wordnet-base wamerican opencc poppler-utils
  desktop-file-utils appstream-util dpkg-dev file
  clang libclang-rt-14-dev clang-format
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
