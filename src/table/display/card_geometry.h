#pragma once
// Hand spreads and card cells: how far apart the cards of a hand lie, and
// where a card's picture sits in the card-image strip.

// The default spread for the card size and the DoubleSpread preference.
void SetSlices();
// Narrows a hand's card step until count cards fit the area of the side
// (5 the opponent's, anything else the player's); step and slices are results.
void SetHorizontalOffset(short side, short count, short& step, short& slices);
// Sets ImageX and ImageY to the strip cell of a card code (its tag ignored).
void SetImageCoords(short card);
// Kept for its callers: nothing drawn depends on the stagger.
void SetPlayerStagger(double percent);
// The spread of a hand of count slots with its step, centred in the area width.
void SetSpread(short count, short step, double areaWidth, short& spreadLeft, short& spreadWidth);
