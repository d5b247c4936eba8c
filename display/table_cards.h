#pragma once
// The whole hands, the stock, the starter's box, the crib piles and the
// pile of played cards, each drawn from the game state through the
// single-card routines.

// The player's hand, slot by slot; makeVisible shows a hidden hand area.
void ShowPlayer(bool makeVisible);
// The opponent's hand, as backs or, while it lies face up, as faces.
void ShowOpponent(bool unused);
// Both sides' discards to the crib, faces while the crib is counted.
void ShowCrib(bool faceUp);
// The pile of played cards.
void ShowDiscard();
// The stock as the round's phase wants it: face down, or the starter turned up on it.
void ShowDeck();
void ShowDeckBack(int rop);
void ShowDeckFace();
// The back in the starter's box.
void ShowTrump(int card, bool makeVisible);
// The rules panel (display/rules_panel.h).
void ShowRules();
