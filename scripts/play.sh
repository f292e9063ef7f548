#!/usr/bin/env bash
# Plays a game: installs the packages the player needs (scripts/setup.sh), builds the
# player (and the demo game's program) in build/, writes the demo game into demo_game/
# when that folder is missing, and starts the player in the game's folder, under xvfb-run
# where there is no display.
#
#   bash scripts/play.sh                       the demo game, from its title
#   bash scripts/play.sh FOLDER                the game in FOLDER
#   bash scripts/play.sh FOLDER STAGEFILE      that stage of it, at once
#
# JOBS sets the build's parallel jobs (default: every core). The build has the same
# configuration as scripts/test.sh's plain run, so the two share build/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# A folder named on the command line is taken from where the script was started.
game="$root/demo_game"
if [ $# -gt 0 ]; then
  game="$(realpath -m -- "$1")"
  shift
fi
cd "$root"
bash scripts/setup.sh
source scripts/compiler_cache.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVREL_WERROR=ON -DTOVREL_UNITY=ON \
  "${cache_args[@]}" > /dev/null
targets=(tovrel_player)
[ "$game" = "$root/demo_game" ] && targets+=(tovrel_demo_game)
cmake --build build -j "${JOBS:-$(nproc)}" --target "${targets[@]}"

if [ "$game" = "$root/demo_game" ] && [ ! -d "$game" ]; then
  build/tovrel_demo_game demo_game
fi
if [ ! -d "$game" ]; then
  echo "play.sh: no game folder $game" >&2
  exit 1
fi

# The player reads the game's files from the folder it starts in.
cd "$game"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$root/build/tovrel_player" "$@"
fi
exec xvfb-run -a "$root/build/tovrel_player" "$@"
