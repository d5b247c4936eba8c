#!/usr/bin/env bash
# Takes the picture of the window in the middle of a game (docs/midgame.png):
# the game resumes the saved game in tools/midgame (round 5, four cards on the
# pile) on a 1024 x 768 virtual screen, with a throw-away HOME.
# Usage: tools/make_midgame_shot.sh [build folder] [output picture] [program in bin/]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
out=$(realpath -m "${2:-$top/docs/midgame.png}")
# The 1024 x 768 window.
. "$top/tools/midgame_home.sh" 768
"$top/tools/capture_game.sh" "$build/bin/${3:-duravozo}" "$home" "$out"
echo "Wrote $out"
