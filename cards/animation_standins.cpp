// STAND-IN: see animation_standins.h. Every flight ends where it starts.
#include "cards/animation_standins.h"

void FloatCardToDeck(bool) {}
void FloatCardToPlayer(int, double, bool) {}
void FloatCardToOpponent(int, int, bool, bool) {}
void FloatCardToOppEx(int, int) {}
void MoveFloatCard(int, bool, double, double) {}
void HideFloatCard() {}
void ReturnCardsToStock() {}
void FlipDeckTop(bool, bool) {}
void SlideDeckBox(double, double) {}
bool FloatCardVisible() { return false; }
