#!/usr/bin/env bash
# Plays an online session between two copies of the game, side by side on a
# 2048 x 768 virtual screen, with the mouse: the guest (Gina, right) has a
# game against the computer in progress; the host (Hank, left) waits
# directly; the guest joins, the host accepts, both deal round 1 from the
# host's seed, throw to the crib and lay a card each, the guest sends a chat line of 300
# tildes (the box keeps 240 of them, and they all arrive), and the guest
# leaves with Game > Exit in the middle of the round: the host is told, and
# the guest's own game comes back to be saved. Started again, the guest finds
# that game where it was.
# Pictures: docs/online-guest-acceptance.png, docs/online-playing.png,
# docs/online-guest-left.png (and the rest under the work folder).
# Usage: tools/play_online_session.sh [build folder] [output folder]
#        [folder for the other pictures]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
out=$(realpath -m "${2:-$top/docs}")
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
steps=$(realpath -m "${3:-$work/steps}")
mkdir -p "$steps"
source "$top/tools/game_home.sh"
# Both keep a game in progress at their end (AutoRestore).
game_home "$work/host" '"AutoRestore"="-1"' '"OnlineName"="Hank"' '"OnlineIPPort"="54713"'
game_home "$work/guest" '"AutoRestore"="-1"' '"OnlineName"="Gina"' '"OnlineIPPort"="54713"' \
  '"OnlineDirectHost"="127.0.0.1"'
unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 2048x768x24" bash -c '
  set -u
  game=$0 work=$1 out=$2
  # Starts a game in its HOME and puts its main window (the new one beside
  # any other) at x, again once it has settled, as it centres itself when it
  # first shows; prints its pid.
  start() {
    local before after win="" w
    before=$(xdotool search --onlyvisible --name "^Duravozo by" 2>/dev/null || true)
    HOME=$1 XDG_CONFIG_HOME=$1/.config XDG_DATA_HOME=$1/.local/share XDG_RUNTIME_DIR=$1/run "$game" \
      > "$1/game.log" 2>&1 &
    local pid=$!
    for i in $(seq 300); do
      grep -q "\"RunState\"=\"2\"" "$1/.config/Larkmoor Games/registry.txt" 2>/dev/null && break
      sleep 0.1
    done
    for i in $(seq 50); do
      after=$(xdotool search --onlyvisible --name "^Duravozo by" 2>/dev/null || true)
      for w in $after; do echo "$before" | grep -qx "$w" || win=$w; done
      [ -n "$win" ] && break
      sleep 0.2
    done
    sleep 2
    xdotool windowmove "$win" "$2" 0
    sleep 3
    xdotool windowmove "$win" "$2" 0
    sleep 1
    echo "$pid"
  }
  # Waits for a game to end (it is no child of this shell).
  ended() { for i in $(seq 100); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.2; done; }
  # Clicks at x, y of the window that starts at x0.
  click() { xdotool mousemove $(($1 + $2)) "$3" click 1; sleep "${4:-1.5}"; }
  dblclick() { xdotool mousemove $(($1 + $2)) "$3" click --repeat 2 --delay 90 1; sleep "${4:-2}"; }
  menu() { click "$1" 79 8 0.8; xdotool key "$2"; sleep 2; }
  # The open message box of the window at x0, answered by its default button.
  answer() {
    local w
    for w in $(xdotool search --onlyvisible --name ".*" 2>/dev/null); do
      eval "$(xdotool getwindowgeometry --shell "$w")"
      [ "$WIDTH" -lt 1000 ] && [ "$X" -ge "$1" ] && [ "$X" -lt $(($1 + 1024)) ] || continue
      xdotool windowfocus "$w" key Return
      sleep 1.5
      return 0
    done
    return 1
  }
  # Answers the boxes of the window at x0 until none has come for 3 seconds.
  answer_all() {
    local quiet=0
    while [ $quiet -lt 3 ]; do
      if answer "$1"; then quiet=0; else quiet=$((quiet + 1)); sleep 1; fi
    done
  }
  shot() { xdotool mousemove 1023 767; sleep 1; import -window root "$1"; }
  half() { convert "$1" -crop 1024x768+$2+0 +repage "$3"; }
  H=0 G=1024

  host=$(start "$work/host" $H)
  guest=$(start "$work/guest" $G)

  # The guest plays the computer: deals, throws two cards to the crib.
  click $G 509 757 6
  answer_all $G
  click $G 560 700 1; click $G 512 700 1
  click $G 800 600 6
  answer_all $G
  shot "$work/guest-offline.png"

  # The host waits directly; the guest joins.
  menu $H h
  answer $H
  menu $G g
  w=$(xdotool search --onlyvisible --name "Host \(Direct\)" | tail -1)
  eval "$(xdotool getwindowgeometry --shell "$w")"
  xdotool mousemove $((X + 292)) $((Y + 30)) click 1
  sleep 4
  shot "$work/acceptance.png"
  half "$work/acceptance.png" 0 "$out/online-guest-acceptance.png"
  answer $H            # Accept
  sleep 2
  answer $G            # ready to deal
  sleep 3
  answer_all $H        # the opponent is ready; round 1
  sleep 2
  answer_all $G
  sleep 2

  # Both throw two cards to the crib; the guest leads the play, the host
  # answers with a card.
  # (A card double-clicked goes to the crib, or on the pile in the play.)
  dblclick $G 540 700 3; dblclick $G 540 700 5
  dblclick $H 540 700 3; dblclick $H 540 700 6
  answer_all $H; answer_all $G
  dblclick $G 540 700 5
  answer_all $G; answer_all $H
  dblclick $H 540 700 5
  answer_all $H; answer_all $G
  sleep 2
  shot "$out/online-playing.png"

  # The guest sends a chat line of 300 tildes.
  menu $G c
  xdotool type --delay 5 "$(printf "~%.0s" $(seq 300))"
  xdotool key Return
  sleep 4
  shot "$work/chat.png"
  w=$(xdotool search --onlyvisible --name "Online Conversation" | head -1)
  for w in $(xdotool search --onlyvisible --name "Online Conversation"); do
    eval "$(xdotool getwindowgeometry --shell "$w")"
    xdotool mousemove $((X + 344 + 40)) $((Y + 248 + 10)) click 1   # Hide
    sleep 1
  done

  # The guest leaves the program in the middle of the round.
  click $G 27 8 0.8; xdotool key x; sleep 4
  shot "$work/left.png"
  cp "$work/left.png" "$out/online-guest-left.png"
  answer_all $G
  answer_all $H
  ended "$guest"

  # Started again, the guest finds its own game.
  guest=$(start "$work/guest" $G)
  sleep 3
  shot "$work/guest-again.png"
  kill -TERM "$host" "$guest"
  ended "$host"
  ended "$guest"
' "$build/bin/duravozo" "$work" "$out"
cp "$work"/*.png "$steps/" 2>/dev/null || true
echo "Wrote the pictures to $out"
