#pragma once
// The cards of the table drawn one at a time: the slots of the two hands,
// the pile of played cards in its one- and two-row layouts, the crib
// discards and the back in the starter's box; the spreads of the hands, the
// wiping of the hand areas and crib places, the highlight marks and the
// per-deal reset of the display.

#include <QColor>
#include <cstdint>

#include "rules/engine/table_view.h"

namespace platform {
class PictureBox;
}

// The hand routines' modes besides a raster operation for a face.
inline constexpr std::int32_t kFaceDown = 1;
inline constexpr std::int32_t kEmptyStrip = 2;

void AdjustPlayerDisplay();
void AdjustOpponentDisplay(int mode);
void PutImagePlayer(int n, int width, std::int32_t mode);
void PutImageOpponent(int n, int width, std::int32_t mode);
void BlankPlayer(int x, int w);
void BoxClear(platform::PictureBox* dest, int x, int y, int w, int h, std::int32_t colour);
void ClearPlayer(bool refresh);
void ClearOpponent();
void PlayerRefresh();
void RefreshPlayer();
void RefreshOpponent();
void CheckPlayerSplit();
int LastOpponentLive();
int GetDiscardX(int n);
double GetDiscardY(int side);
void PutImageDiscard(int side, int n);
void AddToDiscardDisplay(int side);
void PutImageTable(int side, double dx, int card, bool faceUp);
void ClearCrib(int side);
void PutImageTrump();
void ClearPlayerHilites();
void ClearOpponentHilites();
void ClearDiscardHilites();
// The start of a round's table: the start button put up for a deal that the
// player starts (true: the deal is held for his press), and the pile's area
// fitted and cleared (the rules' NewDeal and InitializeGame call them in turn).
bool HoldDealAtStartButton();
void PrepareTableForRound();

// The strip cell of the card back in use: x and y of row 5.
int BackCellX();
int BackCellY();
