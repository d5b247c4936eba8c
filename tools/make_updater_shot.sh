#!/usr/bin/env bash
# Takes the pictures of the update manager: offering "Connect" while its
# download area cannot be reached (docs/updater-connect.png), and in the
# middle of a download (docs/updater-download.png). The area is a slow
# server on 127.0.0.1 that starts only after the first picture; there is no
# network watcher on the virtual screen, so the update manager asks the area
# itself. "Connect" is clicked with the mouse and goes on to the list; the
# game, installed at an older build, and the card-back pack are ticked and
# retrieved. A throw-away HOME.
# Usage: tools/make_updater_shot.sh [build folder] [output folder] [seconds into the download]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
out=$(realpath -m "${2:-$top/docs}")
wait_s=${3:-12}
home=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill "$server"; rm -rf "$home"' EXIT
mkdir -p "$home/.config/Larkmoor Games" "$home/run" "$home/install"
chmod 700 "$home/run"
touch "$home/install/duravozo"
port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat > "$home/.config/Larkmoor Games/registry.txt" <<REG
[Software\\Larkmoor Games]
"DefaultInstallPath"="$home/install"

[Software\\Larkmoor Games\\Duravozo]
"BuildNumber"="71208"
"VersionNumber"="2008"

[Software\\Larkmoor Games\\Update Manager]
"DownloadArea"="http://127.0.0.1:$port/area"
"InstallerProgram"="/bin/true"
REG
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_RUNTIME_DIR=$home/run
unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 800x600x24" bash -c '
  "$0" cb & updater=$!
  for i in $(seq 100); do
    win=$(xdotool search --name "Larkmoor Games Online Update" 2>/dev/null | head -1) && [ -n "$win" ] && break
    sleep 0.1
  done
  sleep 2
  eval "$(xdotool getwindowgeometry --shell "$win")"
  click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep "${3:-0.5}"; }
  shot() { import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$1"; }
  xdotool mousemove $((X + 283)) $((Y + 312))
  sleep 0.5
  shot "$1/updater-connect.png"
  /usr/bin/python3 "$3/tools/updater_shot/serve_area.py" "$4/area.txt" 40000 "$5" & echo $! > "$4/server.pid"
  click 283 312 6          # Connect: once the area answers, the list of items
  shot "$4/listed.png"
  click 345 249            # tick the card-back pack (row 1)
  click 346 29             # tick the game (row 3)
  click 283 312 0          # Retrieve
  sleep "$2"               # part of the way through the downloads
  shot "$1/updater-download.png"
  kill "$updater"
  kill "$(cat "$4/server.pid")"
' "$build/bin/updater" "$out" "$wait_s" "$top" "$home" "$port"
echo "Wrote $out/updater-connect.png and $out/updater-download.png"
