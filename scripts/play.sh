#!/usr/bin/env bash
# Sets up, builds the optimised game and runs its main job. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target insects >/dev/null
if [ $# -eq 0 ]; then set -- sim; fi
exec build/release/app/insects "$@"
