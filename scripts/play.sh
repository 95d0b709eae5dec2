#!/usr/bin/env bash
# Sets up, builds the optimised game and runs its main job. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
# The first build takes a while; say so, and show its progress line by line only on failure.
if [ ! -x build/release/app/insects ]; then echo "play.sh: building the game (the first build takes a minute)..." >&2; fi
if ! log=$(cmake --build --preset release -j "$(nproc)" --target insects 2>&1); then
  echo "$log" >&2
  exit 1
fi
# With no arguments: five stages from the save in build/, one picture per stage beside it.
# A second run continues from that save.
if [ $# -eq 0 ]; then
  build/release/app/insects sim --stages 5 --save build/insects-save.json --svg build/sim-pictures || exit $?
  echo "play.sh: one picture per stage in $(pwd)/build/sim-pictures (open the .svg files in a browser)" >&2
  exit 0
fi
exec build/release/app/insects "$@"
