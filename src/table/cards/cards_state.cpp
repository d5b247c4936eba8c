/*
 * Owns the one shared card-image state; a reset assigns fresh defaults.
 */
#include "table/cards/cards_state.h"

CardsState Cards;

void ResetCardsState() { Cards = CardsState{}; }

