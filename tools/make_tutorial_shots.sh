#!/usr/bin/env bash
# Pictures of the tutorial panel and of an "Explain Options" box: the game is
# started for the first time under a 1280 x 1024 virtual screen, the first-run
# welcome is answered with its default (the tutorial), and the picture is
# taken at the commentary's first pause; then the tutorial is stopped, a
# round is dealt and the status bar's "?" button explains the options (the
# places clicked are those of the 800 x 600 window).
# Usage: tools/make_tutorial_shots.sh <duravozo binary> <output folder>
set -euo pipefail
game=$1
out=$2
. "$(dirname "$0")/fresh_home.sh"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  game=$0; out=$1
  # The game window as it shows on the screen, with any box over it.
  shot() {
    eval "$(xdotool getwindowgeometry --shell "$(xdotool search --onlyvisible --name "^Duravozo by" | head -1)")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$1"
  }
  "$game" & pid=$!
  # The welcome (Tutorial) and the offer to rename the player, who becomes Sam.
  for i in 1 2; do sleep 3; xdotool key Return; done
  sleep 3; xdotool type Sam; xdotool key Return
  # The name changed and the skill offer; the tip of the day is closed.
  for i in 1 2; do sleep 3; xdotool key Return; done
  sleep 3; xdotool key Escape
  # The tutorial: its opening box and the overview.
  for i in 1 2; do sleep 3; xdotool key Return; done
  sleep 6
  shot "$out/tutorial-panel.png"
  # Stop on the panel ends the tutorial; its closing box is answered.
  main=$(xdotool search --onlyvisible --name "^Duravozo by" | head -1)
  xdotool mousemove --window "$main" 691 685 click 1
  sleep 4; xdotool key Return
  sleep 3
  # The start button deals a round.
  xdotool mousemove --window "$main" 397 590 click 1
  sleep 5; xdotool key Return  # the notice of who dealt
  sleep 3
  # Explain Options from the "?" button of the status bar.
  xdotool mousemove --window "$main" 378 590 click 1
  sleep 2
  shot "$out/explain-options.png"
  kill -TERM "$pid"; wait "$pid" || true
' "$game" "$out"
