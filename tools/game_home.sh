# Sourced by the scripts that drive the game on a virtual screen.
# game_home DIR [LINE...]: makes DIR a HOME where the game has run before,
# resumes the player "Player" with a 1024 x 768 window and no tip of the day,
# and reads no public-address page; the further arguments are lines of the
# player's own values (online names, ports and the like).
game_home() {
  local dir=$1 line
  shift
  mkdir -p "$dir/.config/Larkmoor Games" "$dir/run"
  chmod 700 "$dir/run"
  {
    printf '%s\n' '[Software\Larkmoor Games\Duravozo]' '"FirstRun"="0"' '"LastPlayer"="Player"' \
      '"PublicAddressPage"="http://127.0.0.1:9/ip.html"' '' '[Software\Larkmoor Games\Duravozo\Player]' \
      '"Resolution"="768"' '"ShowTipOfTheDay"="0"'
    for line in "$@"; do printf '%s\n' "$line"; done
  } > "$dir/.config/Larkmoor Games/registry.txt"
}
