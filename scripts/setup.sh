#!/usr/bin/env bash
# Installs every Debian package the player, its tests and its benchmarks need.
# Idempotent: packages already present are left as they are.
set -euo pipefail

# Both General MIDI SoundFonts: the small TimGM6mb and the large FluidR3, which most
# desktops have and which then is the default (/usr/share/sounds/sf2/default-GM.sf2), so
# that the tests and the player run as they do there; tests and benchmarks that need a
# particular one name its file. unzip: a test unpacks a game zipped on Japanese Windows
# with it, as a player on Debian does.
packages=(
  build-essential cmake pkg-config ninja-build ccache
  libsdl2-dev libimgui-dev
  libfreetype-dev libfontconfig-dev fonts-ipafont-gothic fonts-ipafont-mincho
  libfluidsynth-dev timgm6mb-soundfont fluid-soundfont-gm
  libvorbis-dev
  libboost-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libx11-dev
  xvfb x11-apps x11-utils imagemagick xdotool
  unzip
  afl++
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
