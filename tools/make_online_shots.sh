#!/usr/bin/env bash
# Takes the pictures of the online window (docs/online-*.png): the direct
# join, the forum's host list, the same forum while this side waits as host,
# and the chat of two games that met directly on 127.0.0.1. The forum is a
# real FTP site (pyftpdlib on 127.0.0.1, Debian's own Python) with three
# waiting hosts and one on this computer's loopback address; the forum server
# of the build is sent there. The games run on a 1024 x 768 virtual screen
# with throw-away HOMEs; the Online menu is opened with the mouse, its items
# chosen by their letters, and every button of the forum window (Connect,
# Refresh, Be A Host, Withdraw, Hide, Cancel) is clicked with the mouse where
# it is drawn. The script checks what the FTP site holds after each step.
# SHOTS_KEEP=<folder> also keeps a picture after every click there.
# Usage: tools/make_online_shots.sh [build folder] [output folder]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
out=$(realpath -m "${2:-$top/docs}")
mkdir -p "$out"
home=$(mktemp -d)
ftp=
trap '[ -n "$ftp" ] && kill "$ftp" 2>/dev/null; rm -rf "$home"' EXIT
source "$top/tools/game_home.sh"
# The FTP site: the account's folder holds the forum folder "forum".
mkdir -p "$home/site/forum"
for entry in "192d0d2d15c54001XAnne.cbh" "198d51d100d7c54001XBob Smith.cbh" "203d0d113d5c54001XCy.cbh" \
  "127d0d0d1c9XLoopy.cbh"; do
  printf '"FN=%s"\n' "$entry" > "$home/site/forum/$entry"
done
mkfifo "$home/ftp.in"
/usr/bin/python3 "$top/tests/online/ftp_server.py" --root "$home/site" --user player --password forum-word \
  < "$home/ftp.in" > "$home/ftp.out" 2> "$home/ftp.log" &
ftp=$!
exec 3> "$home/ftp.in"
for i in $(seq 100); do grep -q '^PORT' "$home/ftp.out" 2>/dev/null && break; sleep 0.1; done
port=$(awk '/^PORT/ {print $2}' "$home/ftp.out")
game_home "$home" '"OnlineName"="Hank"' '"OnlineDirectHost"="192.0.2.15"' '"OnlinePrivate"="1"' \
  '"PrivateServer"="ftp.forum.test/forum:player:forum-word"'
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_RUNTIME_DIR=$home/run
export DURAVOZO_FORUM_FTP_CONNECT_TO=127.0.0.1:$port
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
  n=0
  click() {
    xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep "${3:-1.5}"
    n=$((n + 1))
    if [ -n "${SHOTS_KEEP:-}" ]; then import -window root "$SHOTS_KEEP/step$n.png"; fi
  }
  forum() { ls "$2/site/forum" | grep "\.cb[hp]$" | sort | tr "\n" "|"; }

  menu g
  window "Host \(Direct\)"
  xdotool mousemove 5 5
  import -window root "$1/online-direct-guest.png"
  xdotool key Escape
  sleep 1

  menu f
  window "Online Forum"
  sleep 3                 # the forum server logs in and lists the folder
  xdotool mousemove 5 5
  sleep 1
  import -window root "$1/online-forum.png"
  click 80 80             # the last line: the host on its own loopback address
  click 380 140 4         # Connect: nobody answers there
  xdotool key Return      # "did not respond": OK, and the list comes back
  sleep 3
  click 380 44 5          # Refresh
  click 380 92 5          # Be A Host
  xdotool mousemove 5 5
  sleep 1
  import -window root "$1/online-forum-hosting.png"
  forum "" "$2" > "$2/hosting.txt"
  click 380 217 5         # Withdraw
  forum "" "$2" > "$2/withdrawn.txt"
  click 380 217 3         # Cancel: the forum session ends
  forum "" "$2" > "$2/cancelled.txt"
  pgrep -P "$game" moothall > "$2/moothall.txt" || true
  menu f
  window "Online Forum"
  sleep 3
  click 380 92 5          # Be A Host
  click 380 92 2          # Hide: the host waits while the window is away
  forum "" "$2" > "$2/hidden.txt"
  kill -TERM "$game"
  wait "$game" || true
' "$build/bin/duravozo" "$out" "$home"
exec 3>&-
forum_now() { ls "$home/site/forum"; }
own=$(tr '|' '\n' < "$home/hosting.txt" | grep "XHank.cbh" || true)
echo "Hosting, the forum held: $(cat "$home/hosting.txt")"
case "$own" in
  "") echo "No entry of this side was published" >&2; exit 1 ;;
  127d*) echo "The host published its loopback address: $own" >&2; exit 1 ;;
esac
grep -q "XHank" "$home/withdrawn.txt" && { echo "Withdraw left the entry" >&2; exit 1; }
[ -s "$home/moothall.txt" ] && { echo "The forum server still runs after Cancel" >&2; exit 1; }
grep -q "XHank" "$home/hidden.txt" || { echo "Hide took the entry away" >&2; exit 1; }
grep -q "XHank" <(forum_now) && { echo "The entry outlived the game" >&2; exit 1; }
echo "Withdraw took the entry away, Cancel ended the forum server, Hide kept the entry and the game's end removed it."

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
