#pragma once
// The parts of the table display that the card images call after a change of
// card size. The table's areas are laid out by the main window's display
// code; until it takes these over they keep only the values others read.

// 1 for a pitch above 90, 2 for exactly 90, 3 below.
short CardSizeCode(short pitch);
// Refits the table's areas and the master font after a change of size class.
void CheckCardBounds(short newClass, short oldClass);
// Recolours the status-bar button sheet to the status-bar colours.
void ColorButtons();
// Hides and clears the table's areas (mode 1 also the window and status bar).
void ClearDisplay(int mode);
