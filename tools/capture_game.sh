#!/usr/bin/env bash
# Starts the game under a 1024 x 768 virtual screen with the HOME the caller
# prepared, waits until it has finished starting (its settings say it runs),
# runs the optional actions (shell commands, xdotool at hand), takes a
# picture of the whole screen and ends the game.
# Usage: tools/capture_game.sh <duravozo binary> <home> <output picture> [actions]
set -euo pipefail
game=$1
home=$2
picture=$3
unset QT_QPA_PLATFORM
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_RUNTIME_DIR=$home/run \
  xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    "$0" & game=$!
    for i in $(seq 300); do
      grep -q "\"RunState\"=\"2\"" "$HOME/.config/Larkmoor Games/registry.txt" 2>/dev/null && break
      sleep 0.1
    done
    sleep 3
    if [ -n "$2" ]; then bash -c "$2"; fi
    import -window root "$1"
    kill -TERM "$game"
    wait "$game" || true
  ' "$game" "$picture" "${4:-}"
