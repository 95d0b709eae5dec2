#!/usr/bin/env bash
# Sets up, builds the optimised game and runs its main job. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target insects >/dev/null
# With no arguments: five stages from the save in build/, one picture per stage beside it.
# A second run continues from that save.
if [ $# -eq 0 ]; then set -- sim --stages 5 --save build/insects-save.json --svg build/sim-pictures; fi
exec build/release/app/insects "$@"
