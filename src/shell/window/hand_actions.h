#pragma once
// What a finished mouse action on the player's hand means: a click selects
// a card for the crib or marks it for a claim, a drop inside the hand
// re-orders it, and a chosen card is checked and laid in the play.

// button 1 a left release (a click, or a drag ending in the hand); 2 a
// right release or a card dropped on the table; 3 a card already chosen in
// PlayerMovingCard (x, y then 0). x and y are pixels of the hand's area (the
// floating card's top-left for a dropped card).
void MouseOnPlayer(int button, double x, double y);
// Sets PlayerFocusCard to the slot of the hand under x, or 0. mode (a
// PlayerSelectMode: the pointer or the floating card's edge) and button only
// name the call in error reports.
void GetPlayerSelect(int mode, int button, double x, double y);
enum PlayerSelectMode : int {
  kSelectAtPointer = 1,
  kSelectAtFloatEdge = 44,
};
// While the hand slides, moves its open gap to the card under the drop point.
void ExtricatePlayerSlideCard();

// The texts of the missed-opportunity warning.
inline constexpr const char* kMissedOpportunityTitle = "Missed Opportunity";
extern const char* const kMissedOpportunityText;
