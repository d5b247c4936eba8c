/*
 * Works out, in whole pixels, how far apart the cards of a hand lie and where a card's picture
 * sits in the image strip. SetSlices derives the default step, SetHorizontalOffset narrows it for
 * a crowded hand, and SetSpread centres the result.
 */
#include "display/card_geometry.h"

#include <cmath>

#include "app/helpers.h"
#include "display/display_state.h"
#include "settings/option_set.h"

void SetSlices() {
  Display.CardSlices = OptionSet.DoubleSpread ? 2 : 4;
  Display.CardSliceWidth = ToInteger16(double(Display.CardPitch) / Display.CardSlices);
  Display.PlayerSlices = Display.CardSlices;
  // Filled in only while still zero, so a later change of pitch leaves the quarter width as it
  // was.
  if (Display.CardQuarterWidth == 0) Display.CardQuarterWidth = ToInteger16(Display.CardPitch / 4.0);
}

void SetHorizontalOffset(short side, short count, short& step, short& slices) {
  step = Display.CardSliceWidth;
  slices = Display.CardSlices;
  const int a = ToInteger16(side == 5 ? Display.OpponentAreaWidth : Display.PlayerAreaWidth);
  if (Display.CardSliceWidth * (count + Display.CardSlices) <= a) return;
  // A hand of no cards keeps the defaults (every area is wider than a card).
  if (count <= 0) return;
  // For 6 cards in 150 pixels the default needs 18 * (6 + 4) = 180, so the search starts at 25 and
  // ends with step 12 and 6 slices, since 12 * 12 = 144 fits.
  int s = a / count;
  if (s < 1) s = 1;  // an area narrower than the count still gets a step of one pixel
  int n = Display.CardWidth / s;
  if (s % 2 != 0) s += 1;
  while (s > 1 && s * (count + n) > a) {
    s -= 1;
    n = Display.CardWidth / s;
    if (s * n < Display.CardWidth) n += 1;
  }
  step = short(s);
  slices = short(n);
}

// The last digit of card is dropped: 270 gives n = 27, rank 1 of suit 3. Suits 3 and 4 swap rows,
// so ImageX is 0 and ImageY 3 * 96 = 288.
void SetImageCoords(short card) {
  const int n = card / 10;
  const int rank = n - 13 * ((n - 1) / 13);
  const int suit = (n - 1) / 13 + 1;
  Display.ImageX = short((rank - 1) * Display.CardPitch);
  int row = suit;
  if (suit == 3)
    row = 4;
  else if (suit == 4)
    row = 3;
  Display.ImageY = short((row - 1) * Display.CardHeight);
}

void SetPlayerStagger(double) {}

// Six cards at step 18 take 5 * 18 + 71 = 161 pixels, so an area 301 wide leaves 70 on the left.
void SetSpread(short count, short step, double areaWidth, short& spreadLeft, short& spreadWidth) {
  spreadWidth = short((count - 1) * step + Display.CardWidth);
  spreadLeft = ToInteger16((areaWidth - spreadWidth) / 2.0);
}
