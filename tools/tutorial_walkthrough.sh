#!/usr/bin/env bash
# The tutorial as a new player meets it, under a 1280 x 1024 virtual screen
# with a window manager: the game is started for the first time, the welcome
# is answered with its default (the tutorial), the player is named Sam, and
# the tutorial runs from its first deal to the end of its game. At every
# pause of the panel (its "Next >>" button comes alive) the window is
# pictured as pause-NNN.png, then "Next >>" is clicked. The run stops once the
# scoresheet's head shows a new game (the game that the tutorial played has
# ended) or after the given number of pauses; then Stop ends the tutorial,
# its closing box is answered and the table is pictured again (after.png)
# and after View > Refresh Display (refreshed.png).
# Usage: tools/tutorial_walkthrough.sh <duravozo binary> <output folder> [most pauses, 200]
set -euo pipefail
game=$(realpath "$1")
out=$(realpath -m "$2")
most=${3:-200}
mkdir -p "$out"
. "$(dirname "$0")/fresh_home.sh"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  set -u
  game=$0; out=$1; most=$2
  openbox >/dev/null 2>&1 & wm=$!
  sleep 1
  main() { xdotool search --onlyvisible --name "^Duravozo by" | head -1; }
  # Where the window manager reports the main window: X, Y, WIDTH, HEIGHT.
  # The places below are measured from there, on the screen.
  place() { eval "$(xdotool getwindowgeometry --shell "$(main)")"; }
  crop() { place; import -window root -crop "$1x$2+$((X + $3))+$((Y + $4))" +repage "$5"; }
  click() { place; xdotool mousemove $((X + $1)) $((Y + $2)) click 1; }
  picture() { import -window "$(main)" "$1"; }
  # "Next >>" sits at the right end of the panel; its caption is black when it acts.
  next_live() {
    place
    crop 67 25 $((WIDTH - 70)) $((HEIGHT - 48)) /tmp/next.$$.png
    [ "$(convert /tmp/next.$$.png -colorspace Gray -threshold 30% -format "%[fx:1-mean > 0.02]" info:)" = 1 ]
  }
  # The scoresheet'"'"'s head names the game.
  game_head() { crop 50 14 $((WIDTH - 54)) 66 /tmp/head.$$.png; md5sum < /tmp/head.$$.png; }
  "$game" & pid=$!
  # The welcome (Tutorial), the offer to rename: the player becomes Sam; the
  # name changed, the skill offer, the tip of the day; the tutorial'"'"'s opening
  # box and its overview.
  sleep 4; xdotool key Return
  sleep 3; xdotool key Return
  sleep 3; xdotool type Sam; xdotool key Return
  for i in 1 2; do sleep 3; xdotool key Return; done
  sleep 3; xdotool key Escape
  for i in 1 2; do sleep 3; xdotool key Return; done
  pause=0; first_head=""; idle=0
  while [ "$pause" -lt "$most" ] && [ "$idle" -lt 1200 ]; do
    if next_live; then
      pause=$((pause + 1)); idle=0
      picture "$(printf "%s/pause-%03d.png" "$out" "$pause")"
      head=$(game_head)
      [ -z "$first_head" ] && first_head=$head
      if [ "$head" != "$first_head" ]; then break; fi
      click $((WIDTH - 37)) $((HEIGHT - 36))
      # Until the button has gone quiet again.
      for i in $(seq 50); do next_live || break; sleep 0.1; done
    else
      idle=$((idle + 1)); sleep 0.25
    fi
  done
  echo "pauses: $pause"
  # Stop, then the closing box.
  click $((WIDTH - 110)) $((HEIGHT - 36))
  sleep 4; xdotool key Return; sleep 3
  picture "$out/after.png"
  # View > Refresh Display.
  xdotool key alt+v; sleep 1; xdotool key d; sleep 2
  picture "$out/refreshed.png"
  rm -f /tmp/next.$$.png /tmp/head.$$.png
  kill -TERM "$pid"; wait "$pid" || true
  kill "$wm" 2>/dev/null || true
' "$game" "$out" "$most"
