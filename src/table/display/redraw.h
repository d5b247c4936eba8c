#pragma once
// The full redraw: the whole table painted again from the game state, the
// preferences and the table geometry.

void RedrawDisplay();
// Shows or hides the labels round the table (the banners, the scoresheet
// and the status bar) together.
void ShowLabels(bool visible);
