#pragma once
// The card size in use and which sizes fit the window, and the stored size.

struct CardSizeFlags {
  bool SmallCardsOn = false, RegularCardsOn = false, LargeCardsOn = false, HugeCardsOn = false;
  bool SmallCardsFit = true, RegularCardsFit = true, LargeCardsFit = true, HugeCardsFit = true;
};

extern CardSizeFlags CardSizes;
void ResetCardSizeFlags();

// Marks size 1..4 as the one in use (any other value: none).
void CheckmenuCards(short size);
// Marks which sizes fit the main window's height.
void SetCardLimits();
// The size in use, 1..4, or 0 when none is marked.
short CurrentCardSize();
// Stores "CardSize" for the player: the size, plus 10 or 20 in the automatic modes.
void SaveCardSize();
