#include "cards/deck_moves.h"

// The gathering flights, the turn in place and the box's slide are not built
// yet: the stock is drawn in its new state by the round flow directly.
void ReturnCardsToStock() {}
void FlipDeckTop(bool, bool) {}
void SlideDeckBox(double, double) {}
