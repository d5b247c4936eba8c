#!/usr/bin/env bash
# Takes the pictures of the window with the tool bar's short and full button
# sets (docs/toolbar-short.png, docs/toolbar-full.png) and of the help window,
# the tip of the day and the About box (docs/help-page.png,
# docs/tip-of-the-day.png, docs/about-box.png), on a 1024 x 768 virtual
# screen with a throw-away HOME.
# Usage: tools/make_toolbar_shots.sh [build folder] [output folder]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
out=$(realpath -m "${2:-$top/docs}")
unset QT_QPA_PLATFORM
shot() {  # full toolbar flag, picture
  local home
  home=$(mktemp -d)
  mkdir -p "$home/.config/Larkmoor Games" "$home/run"
  chmod 700 "$home/run"
  cat > "$home/.config/Larkmoor Games/registry.txt" <<REG
[Software\Larkmoor Games\Duravozo]
"FirstRun"="0"

[Software\Larkmoor Games\Duravozo\Player]
"Resolution"="768"
"ShowTipOfTheDay"="0"
"FullToolbar"="$1"
REG
  "$top/tools/capture_game.sh" "$build/bin/duravozo" "$home" "$2"
  rm -rf "$home"
}
shot 0 "$out/toolbar-short.png"
shot -1 "$out/toolbar-full.png"
home=$(mktemp -d)
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_RUNTIME_DIR=$home \
  xvfb-run -a -s "-screen 0 1024x768x24" "$build/bin/commands_shots" "$build/share/duravozo" "$out"
rm -rf "$home"
