#pragma once
// Painting the flying card and lifting cards into flight: each lift lays the
// flying card, painted, exactly over the card that is about to leave its
// place; the caller then flies it with MoveFloatCard.

// Painters (they never move or size the flying card).
void ShowFloatCard(int card);
void ShowPlayerFloatCard(int card, int slot);
void ShowFloatDeal(int n);
void ShowOppExFloatArray(int n);
void ShowDeadFloatcard();

// Lifts.
void FloatCardToDeck(bool faceUp);
void FloatCardToOpponent(int card, int slot, bool oneMore, bool face);
// x is the card's left edge in the hand's area, or its 1-based slot during a cut for deal.
void FloatCardToPlayer(int card, double x, bool unused);
void FloatCardToOppEx(int count, int shown);
void DeadFloatToDisc(int side);
void PutFloatUnderStock(bool turn);
void ReturnFloatCardToPlayer();

// Where card n of the pile lies, for side 1 (the opponent) or 2 (the player), main-window pixels.
double PileCardX(int n);
double PileCardY(int side);
