#pragma once
// The order of the cards in the player's hand as he arranges it on the table,
// the cards marked in each hand, and the hands emptied as they leave the table.

#include "rules/engine/game_types.h"

// The player's hand shows as one group again.
void UnsplitPlayerHand();
// No card of the player's hand (or of the opponent's) is marked.
void ClearPlayerSelection();
void ClearOpponentSelection();
// The player moves the card at slot from to after slot to (0 the front), or
// with to = -1 sets it apart at the end of the hand after a gap of gapSlots
// empty slots. Marks move with the cards. False when the move is refused (a
// slot outside the hand, or no room in the row for the gap).
bool MoveCardInPlayerHand(int from, int to, int gapSlots);
// The player's hand has been gathered back into the pack.
void EmptyPlayerHand();
// Neither hand holds a card, live or used.
void EmptyBothHands();
