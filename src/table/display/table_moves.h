#pragma once
// The pixel work of the round's moves that the rules ask of the table: the
// pile's rows and the dealt hand lifted onto the flying card, the hands'
// spreads for a deal, the cut cards laid beside the stock and taken back, and
// the pack's slide to the side that counts.

#include "rules/engine/game_types.h"

void LiftPileRow(int side, int n);
void LiftDealtHand();
void PaintDealtBacks();
void LayOutDealtHands(int n);
void FlyCutCard(int side, CardCode card);
void FlyCutBack(int side, int card);
void ShowCutArea(int side);
void RestoreHandAreas();
void SlidePack(int place);
