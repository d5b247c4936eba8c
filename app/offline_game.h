#pragma once
// The player's game against the computer, its scoreboard and own rules are
// put aside when an online game starts (mode 1; reason 1 also switches to
// the standard game) and put back when the session ends (any other mode).
void OfflineGameState(int mode, int reason);
// True between a keep-aside and its put-back.
bool OfflineGameKept();
