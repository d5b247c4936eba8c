#pragma once
// The cut for deal at the start of a game: each side cuts one card from the
// shuffled stock (the player's at StockSize \ 4, the computer's at
// StockSize \ 2); a five wins the deal, otherwise the higher rank; equal ranks
// cut again from a fresh shuffle.

#include "rules/engine/game_types.h"

// Whether the player's cut of rank p wins the deal over the opponent's rank
// o (ranks 1 ace .. 13 king, not equal).
bool PlayerWinsCut(int p, int o);
// Runs the cut inside the deal; waits for the player to ask to cut. Returns
// false when the wait was abandoned (shut-down, or the game moved on under
// it); GameStarter is then left as it was.
bool CutForDeal();

void PlayerCutStock(int position);
void OpponentCutStock(int position);
void PlayerCutReturn(int card);
void OpponentCutReturn(int card);
// Puts the pointer on the status bar's row just above the start label, as
// the cut and the start button leave it.
void PointerToStatusBarRow();
// The player asks to cut (the cut for deal waits for it).
void AskToCut();
