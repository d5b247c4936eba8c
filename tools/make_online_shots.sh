#!/usr/bin/env bash
# Takes the pictures of the online window (docs/online-*.png): the direct
# join, the forum's host list (a shared-folder forum with three waiting
# hosts), the same forum while this side waits as host, and the chat of two
# games that met directly on 127.0.0.1. The games run on a 1024 x 768
# virtual screen with throw-away HOMEs; the Online menu is
# opened with the mouse, its items chosen by their letters and the window's buttons with the mouse.
# Usage: tools/make_online_shots.sh [build folder] [output folder]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
out=$(realpath -m "${2:-$top/docs}")
mkdir -p "$out"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
source "$top/tools/game_home.sh"
mkdir -p "$home/forum"
for entry in "192d0d2d15c54001XAnne.cbh" "198d51d100d7c54001XBob Smith.cbh" "203d0d113d5c54001XCy.cbh"; do
  printf '"FN=%s"\r\n' "$entry" > "$home/forum/$entry"
done
game_home "$home" '"OnlineName"="Hank"' '"OnlineDirectHost"="192.0.2.15"' '"OnlinePrivate"="1"' \
  "\"PrivateServer\"=\"$home/forum\""
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_RUNTIME_DIR=$home/run
unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$0" & game=$!
  for i in $(seq 300); do
    grep -q "\"RunState\"=\"2\"" "$HOME/.config/Larkmoor Games/registry.txt" 2>/dev/null && break
    sleep 0.1
  done
  sleep 2
  # The Online menu opened by a click on its title, its item by its letter.
  menu() { xdotool mousemove 79 8 click 1; sleep 0.7; xdotool key "$1"; }
  window() {
    for i in $(seq 100); do
      win=$(xdotool search --name "$1" 2>/dev/null | head -1) && [ -n "$win" ] && break
      sleep 0.1
    done
    sleep 1.5
    eval "$(xdotool getwindowgeometry --shell "$win")"
  }
  click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep "${3:-1.5}"; }

  menu g
  window "Host \(Direct\)"
  xdotool mousemove 5 5
  import -window root "$1/online-direct-guest.png"
  xdotool key Escape
  sleep 1

  menu f
  window "Online Forum"
  xdotool mousemove 5 5
  sleep 1
  import -window root "$1/online-forum.png"
  click 380 92 3          # Be A Host
  xdotool mousemove 5 5
  sleep 1
  import -window root "$1/online-forum-hosting.png"
  click 380 92            # Hide
  kill -TERM "$game"
  wait "$game" || true
' "$build/bin/duravozo" "$out"

# The chat: a direct host and a direct guest (each with a HOME of its own),
# the guest's greeting and the host's answer, seen on the host's screen.
for side in host:Hank guest:Gina; do
  game_home "$home/${side%%:*}" "\"OnlineName\"=\"${side#*:}\"" '"OnlineIPPort"="54711"' '"OnlineDirectHost"="127.0.0.1"'
done
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  start() {
    HOME=$1 XDG_CONFIG_HOME=$1/.config XDG_DATA_HOME=$1/.local/share XDG_RUNTIME_DIR=$1/run "$game" &
    for i in $(seq 300); do
      grep -q "\"RunState\"=\"2\"" "$1/.config/Larkmoor Games/registry.txt" 2>/dev/null && break
      sleep 0.1
    done
    sleep 2
  }
  menu() { xdotool mousemove 79 8 click 1; sleep 0.7; xdotool key "$1"; sleep 1.5; }
  game=$0
  start "$1"; host=$!
  menu h                                    # Direct Host
  xdotool mousemove 512 384 key Return      # "OK": listen
  sleep 1
  start "$2"; guest=$!
  menu g                                    # Direct Guest
  win=$(xdotool search --name "Host \(Direct\)" | tail -1)
  eval "$(xdotool getwindowgeometry --shell "$win")"
  xdotool mousemove $((X + 292)) $((Y + 30)) click 1   # Connect
  sleep 3
  xdotool mousemove 512 384 key Return      # the host accepts the guest
  sleep 2
  xdotool key Return                        # the guest is ready to deal
  sleep 5
  menu c                                    # the guest opens the chat
  xdotool mousemove 512 384 type --delay 60 "Good luck, Hank!"
  xdotool key Return
  sleep 3
  xdotool mousemove 520 390 type --delay 60 "Thanks Gina, you too."
  xdotool key Return
  sleep 2
  xdotool mousemove 5 5
  sleep 1
  import -window root "$3/online-chat.png"
  kill -TERM "$host" "$guest"
  wait "$host" "$guest" || true
' "$build/bin/duravozo" "$home/host" "$home/guest" "$out"
echo "Wrote $out/online-direct-guest.png, online-forum.png, online-forum-hosting.png and online-chat.png"
