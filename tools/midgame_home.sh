# Sourced by the scripts that picture the saved game in tools/midgame
# (round 5, four cards on the pile): a throw-away HOME in $home, removed when
# the script ends, where the game has run before and resumes that game for
# the last player, with no tip of the day over the table.
# Usage: . tools/midgame_home.sh <window height: 600, 768...> [more settings of the player, one a line]
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
user="$home/Documents/Larkmoor Games/Duravozo"
mkdir -p "$home/.config/Larkmoor Games" "$user" "$home/run"
chmod 700 "$home/run"
cp "$top/tools/midgame/player.cbs" "$top/tools/midgame/player.cbk" "$user/"
cat > "$home/.config/Larkmoor Games/registry.txt" <<REG
[Software\Larkmoor Games\Duravozo]
"AutoResume"="-1"
"FirstRun"="0"
"LastPlayer"="Player"

[Software\Larkmoor Games\Duravozo\Player]
"Resolution"="$1"
"ShowTipOfTheDay"="0"
${2:-}
REG
