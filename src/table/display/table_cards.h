#pragma once
// The whole hands, the stock, the starter's box, the crib piles and the
// pile of played cards, each drawn from the game state through the
// single-card routines.

#include <cstdint>
#include <vector>

// The player's hand, slot by slot; makeVisible shows a hidden hand area.
void ShowPlayer(bool makeVisible);
// Redraws the stretch of the player's hand around a slot that changed.
void UpdatePlayer(int position, bool clearFirst);
// Moves the card of slot from to just after slot to, or with to = -1 sets
// it apart at the end of the hand after a gap; the caller redraws.
void ShiftPlayerCards(int from, int to);

// One slot drawn by the hand display: its width and mode (a raster
// operation for the face, or the hand routines' back and empty-strip modes).
struct HandDraw {
  int Slot = 0;
  int Width = 0;
  std::int32_t Mode = 0;
  bool operator==(const HandDraw&) const = default;
};
// What ShowPlayer draws, in order.
std::vector<HandDraw> PlayerDrawPlan();
// What UpdatePlayer draws after this slot changed (rounded corners off).
HandDraw UpdatePlayerSpan(int position);
// The opponent's hand, as backs or, while it lies face up, as faces.
void ShowOpponent(bool unused);
// Both sides' discards to the crib, faces while the crib is counted.
void ShowCrib(bool faceUp);
// The crib lies open with the pack beside it: while it is counted, and once
// counted until the next deal, the end of the round included.
bool CribOnShow();
// The pile of played cards.
void ShowDiscard();
// The stock as the round's phase wants it: face down, or the starter turned up on it.
void ShowDeck();
void ShowDeckBack(int rop);
void ShowDeckFace();
// No stock and no back in the starter's box.
void ShowDeckNone();
// A side's discards face up over its crib pile, in the flying card; with
// review, the player's are shown in a box until it is closed.
void ShowExCards(bool review);
void ShowOppExCards();
// The back in the starter's box.
void ShowTrump(int card, bool makeVisible);
