#pragma once
// The player's game against the computer, its scoreboard and own rules are
// put aside when an online game starts (kSetGameAside; the reason
// kAsideForStandardGame also switches to the standard game) and put back
// when the session ends (any other mode). The put-back answers true when its
// notice of the game given back tells the player of the session's end (also
// when his minimal online dialog leaves it out); false when it had no game
// to give back, and the end is still to be told.
bool OfflineGameState(int mode, int reason);
enum OfflineGameMode : int {
  kSetGameAside = 1,
  kPutGameBack = 2,
};
enum OfflineGameReason : int {
  kAsideForStandardGame = 1,  // the online game is played by the standard rules
  kNoReason = 44,             // a put-back needs none
};
// True between a keep-aside and its put-back.
bool OfflineGameKept();

// The program ends during an online session (or waiting as a host): the
// peer is told and the link closed, and the offline game is put back, so
// that the end saves it as it saves any game.
void LeaveSessionForExit();
