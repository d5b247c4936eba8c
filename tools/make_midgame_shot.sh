#!/usr/bin/env bash
# Takes the picture of the window in the middle of a game (docs/midgame.png):
# the game resumes the saved game in tools/midgame (round 5, four cards on the
# pile) on a 1024 x 768 virtual screen, with a throw-away HOME.
# Usage: tools/make_midgame_shot.sh [build folder] [output picture] [program in bin/]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
out=$(realpath -m "${2:-$top/docs/midgame.png}")
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
user="$home/Documents/Larkmoor Games/Duravozo"
mkdir -p "$home/.config/Larkmoor Games" "$user" "$home/run"
chmod 700 "$home/run"
cp "$top/tools/midgame/player.cbs" "$top/tools/midgame/player.cbk" "$user/"
# The game has run here before, resumes the last player and keeps the
# 1024 x 768 window; no tip of the day covers the table.
cat > "$home/.config/Larkmoor Games/registry.txt" <<'REG'
[Software\Larkmoor Games\Duravozo]
"AutoResume"="-1"
"FirstRun"="0"
"LastPlayer"="Player"

[Software\Larkmoor Games\Duravozo\Player]
"Resolution"="768"
"ShowTipOfTheDay"="0"
REG
"$top/tools/capture_game.sh" "$build/bin/${3:-duravozo}" "$home" "$out"
echo "Wrote $out"
