#pragma once
// Who the current player is, and the change of player as the user sees it.

// Settles whose scoreboard is loaded: 1 at start-up (without asking when it
// can), 3 through the player selector, 99 renames the current player. The
// outgoing player's scoreboard and game are saved before a switch. Callers
// read Records.SwitchCancelled afterwards.
void SwitchPlayers(int mode);

// The whole change of the active player: 1 through the selector, 100 to
// Game.NextPlayerName, 2 the table handed to the auto-player, 3 the table
// taken back from it (the caller has put back PlayerName first). The
// outgoing player's scoreboard and game are settled, the incoming player's
// preferences read and saved game resumed, and the table redrawn.
void ChangePlayers(int mode);
