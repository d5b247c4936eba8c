#pragma once
// STAND-IN: the least form of choosing the player at start-up, without the
// player selector. The player window replaces this file.

// Mode 1 (start-up): the player a switch start named (Game.NextPlayerName),
// else the last player (with AutoResume, or when no one else can be asked),
// else "Player"; then loads that player's scoreboard, creating it when new.
// The other modes (99: renaming the player) say that they are not built yet.
void SwitchPlayers(int mode);
