#!/usr/bin/env bash
# Takes the picture of the update manager in the middle of a download
# (docs/updater-download.png): a slow download area on 127.0.0.1, the game
# installed at an older build, the card-back pack and the game ticked and
# retrieved, on a virtual screen, with a throw-away HOME.
# Usage: tools/make_updater_shot.sh [build folder] [output picture] [seconds into the download]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
out=$(realpath -m "${2:-$top/docs/updater-download.png}")
wait_s=${3:-12}
home=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill "$server"; rm -rf "$home"' EXIT
mkdir -p "$home/.config/Larkmoor Games" "$home/run" "$home/install"
chmod 700 "$home/run"
touch "$home/install/duravozo"
/usr/bin/python3 "$top/tools/updater_shot/serve_area.py" "$home/area.txt" 40000 &
server=$!
for i in $(seq 100); do [ -s "$home/area.txt" ] && break; sleep 0.1; done
cat > "$home/.config/Larkmoor Games/registry.txt" <<REG
[Software\\Larkmoor Games]
"DefaultInstallPath"="$home/install"

[Software\\Larkmoor Games\\Duravozo]
"BuildNumber"="71208"
"VersionNumber"="2008"

[Software\\Larkmoor Games\\Update Manager]
"DownloadArea"="$(cat "$home/area.txt")"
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
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$win")"
  click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep "${3:-0.5}"; }
  click 283 312 4          # Start: the list of items
  click 345 249            # tick the card-back pack (row 1)
  click 346 29             # tick the game (row 3)
  click 283 312 0          # Retrieve
  sleep "$2"               # part of the way through the downloads
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$1"
  kill "$updater"
' "$build/bin/updater" "$out" "$wait_s"
echo "Wrote $out"
