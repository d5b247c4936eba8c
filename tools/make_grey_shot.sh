#!/usr/bin/env bash
# Takes the picture of the greyed-out window (docs/greyed-window.png): the
# middle-of-a-game table of make_midgame_shot.sh, greyed as while a linked
# program starts.
# Usage: tools/make_grey_shot.sh [build folder]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
exec "$top/tools/make_midgame_shot.sh" "${1:-$top/build}" "$top/docs/greyed-window.png" grey_shot
