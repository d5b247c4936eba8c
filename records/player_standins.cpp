// STAND-IN: see player_standins.h.
#include "records/player_standins.h"

#include "app/errors.h"
#include "app/helpers.h"
#include "commands/command_standins.h"
#include "engine/game_state.h"
#include "records/records_state.h"
#include "records/scoreboard.h"
#include "settings/options_ini.h"

void SwitchPlayers(int mode) {
  TrapVoid(Loc("Scoring:SwitchPlayers", mode), [&] {
    if (mode != 1) {
      NotYetAvailable("Renaming a player");
      return;
    }
    // Each candidate is tested before use, and the literal "Player" ends the chain, so a damaged
    // setting cannot become a player's name.
    QString name = Game.NextPlayerName;
    if (!ValidPlayerName(name)) name = IniReadString(kAppName, "LastPlayer", "");
    if (!ValidPlayerName(name)) name = "Player";
    Records.PlayerName = name;
    // Takes no name, so Records.PlayerName must be set first.
    LoadPlayerScoreboard();
  });
}
