# Sourced by the scripts that run the game on a virtual screen: a throw-away
# HOME with its XDG folders, removed when the script ends, and no offscreen
# platform, so that the game draws on the X server.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/run" && chmod 700 "$home/run"
unset QT_QPA_PLATFORM
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_RUNTIME_DIR=$home/run
