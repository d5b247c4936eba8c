#!/usr/bin/env bash
# Takes the picture of "Doctor Player Hand" (docs/cards-on-table.png): the
# game starts a round at start-up on a 1024 x 768 virtual screen with a
# throw-away HOME, the Explore menu's command lays the pack out on the table
# and a card of the hand is chosen for an exchange.
# Usage: tools/make_doctor_shot.sh [build folder] [output picture]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
out=$(realpath -m "${2:-$top/docs/cards-on-table.png}")
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.config/Larkmoor Games" "$home/Documents/Larkmoor Games/Duravozo" "$home/run"
chmod 700 "$home/run"
# The game has run here before and keeps the 1024 x 768 window; the round
# is dealt at once and no tip of the day covers the table.
cat > "$home/.config/Larkmoor Games/registry.txt" <<'REG'
[Software\Larkmoor Games\Duravozo]
"FirstRun"="0"
"LastPlayer"="Player"

[Software\Larkmoor Games\Duravozo\Player]
"Resolution"="768"
"ShowTipOfTheDay"="0"
"AutoStart"="-1"
"NoAnimation"="-1"
REG
# The notice of who dealt is answered, then Explore > Doctor Player Hand,
# and a click on the hand's first card chooses it.
actions='
  for step in "512 421" "364 8" "424 29" "440 700"; do
    xdotool mousemove $step click 1
    sleep 2
  done
  xdotool mousemove 1000 740
  sleep 1'
"$top/tools/capture_game.sh" "$build/bin/duravozo" "$home" "$out" "$actions"
echo "Wrote $out"
