#pragma once
// The exchange behind "Doctor Player Hand": a card of the player's hand is
// traded for any other card of the pack, wherever that card lies, so that
// the pack stays whole (every card once, none lost).

#include "rules/engine/game_types.h"

// What an exchange did.
struct DoctoredCard {
  bool Done = false;        // the hand holds the wanted card now
  bool ToOpponent = false;  // the card given up went into the opponent's hand
};

// Gives the card in slot of the player's hand for the card wanted (its tag
// ignored). The card given up takes the wanted card's place: in the stock
// from the starter on, the opponent's hand, the pile or a crib share; each
// place keeps its own tag digit. Nothing changes in an online game (the peer
// holds the same deal), for an empty or unknown slot, or when the hand holds
// the wanted card already.
DoctoredCard DoctorPlayerCard(int slot, CardCode wanted);
