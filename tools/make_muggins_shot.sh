#!/usr/bin/env bash
# Takes the picture of a muggins claim in the show (docs/muggins-claim.png):
# the game resumes the saved game in tools/midgame (round 5, count 30) at
# Master skill with muggins in the play and the show, on a 1024 x 768
# virtual screen with a throw-away HOME. The play is finished with the mouse
# (Go, the King, the Queen), the player's hand is declared with nothing
# ("Done"), and at the computer's count the box's "Muggins" button opens a
# claim; two of the computer's cards are marked and the game's window is
# pictured.
# Usage: tools/make_muggins_shot.sh [build folder] [output picture]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
out=$(realpath -m "${2:-$top/docs/muggins-claim.png}")
# The 800 x 600 window, no animation, the Master opponent, muggins in the
# play and in the show.
. "$top/tools/midgame_home.sh" 600 '"NoAnimation"="-1"
"OpponentSkill"="5"
"PlayMuggins"="-1"
"SuppressMakeDialogs"="-1"'
# Places in the 800 x 600 window, centred on the screen at (112, 84).
actions='
  click() { xdotool mousemove $1 $2 click ${3:-1}; sleep 3; }
  click 628 552                     # "Go" at 30; the box of the computer'"'"'s Go
  xdotool key Return; sleep 3
  click 520 620 "--repeat 2 1"      # the King; the computer'"'"'s fifteen
  xdotool key Return; sleep 3
  click 500 620 "--repeat 2 1"      # the Queen; the computer'"'"'s last card
  xdotool key Return; sleep 4
  click 656 554                     # "Done": the hand declared with nothing
  xdotool key Return; sleep 4       # the computer'"'"'s muggins on the hand
  click 468 612                     # "Muggins" in the box of the computer'"'"'s count
  click 475 180                     # two of its cards
  click 493 180
  xdotool mousemove 1000 740; sleep 1
  eval "$(xdotool getwindowgeometry --shell "$(xdotool search --onlyvisible --name "^Duravozo by" | head -1)")"
  echo "${WIDTH}x${HEIGHT}+${X}+${Y}" > "$HOME/window"'
"$top/tools/capture_game.sh" "$build/bin/duravozo" "$home" "$out" "$actions"
convert "$out" -crop "$(cat "$home/window")" +repage "$out"
echo "Wrote $out"
