#pragma once
// STAND-IN: the flying card, the gathering of the cards and the deck's moves
// in their least form. The cards go where the game puts them at once; nothing
// flies. The animation replaces this file with the real flights.

// Milliseconds of one ordinary card flight.
inline constexpr int NormalFightTime = 300;

void FloatCardToDeck(bool faceUp);
void FloatCardToPlayer(int card, double x, bool show);
void FloatCardToOpponent(int card, int slot, bool show, bool turn);
void FloatCardToOppEx(int n, int total);
void MoveFloatCard(int speed, bool turn, double x, double y);
void HideFloatCard();
#include "cards/float_turn.h"
#include "cards/float_corners.h"
void ReturnCardsToStock();
void FlipDeckTop(bool faceUp, bool redraw);
void SlideDeckBox(double left, double top);
bool FloatCardVisible();
