#pragma once
// A card of the hand pressed, dragged and let go: the press picks the card,
// each drag step moves it in the floating card with the pointer shape telling
// what a release would do, and the release drops it in the hand, on the
// table, into the crib, or flies it back.

// The press on the hand at (x, y), pixels of the hand's area.
void PlayerMouseDown(int button, int shift, double x, double y);
// One drag step (button 1).
void PlayerMouseMove(int button, int shift, double x, double y);
// The release that ends every press on the hand; button 1 left, 2 right (or
// a left release over the table with nothing selected).
void PlayerMouseUp(int button, int shift, double x, double y);
// True when the two slots lie on different sides of the hand's split.
bool CrossingBox(int slotA, int slotB);
// The slot that now holds the pressed card (0 when it is no longer held).
short CardMousedSeq();
// Repaints the table's surfaces at once.
void AfterDragRefresh();
