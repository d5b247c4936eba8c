/*
 * Works out where card pictures lie in the strip and how overlapped hands are spaced and centred.
 * Results go to the shared Layout or to reference parameters; SetSlices must run before
 * SetHorizontalOffset, which starts from its slice width and count.
 */
#include "table/display/card_geometry.h"

#include <cmath>

#include "foundation/app/helpers.h"
#include "foundation/settings/option_set.h"
#include "table/display/display_state.h"

void SetSlices() {
  Layout.CardSlices = Options.DoubleSpread ? 2 : 4;
  Layout.CardSliceWidth = ToInteger16(double(Layout.CardPitch) / Layout.CardSlices);
  Layout.PlayerSlices = Layout.CardSlices;
  // Set only while still zero, so later changes of spread leave it alone.
  if (Layout.CardQuarterWidth == 0) Layout.CardQuarterWidth = ToInteger16(Layout.CardPitch / 4.0);
}

void SetHorizontalOffset(short side, short count, short& step, short& slices) {
  step = Layout.CardSliceWidth;
  slices = Layout.CardSlices;
  const int a = ToInteger16(side == 5 ? Layout.OpponentAreaWidth : Layout.PlayerAreaWidth);
  if (Layout.CardSliceWidth * (count + Layout.CardSlices) <= a) return;
  // A hand of no cards keeps the defaults (every area is wider than a card).
  if (count <= 0) return;
  int s = a / count;
  if (s < 1) s = 1;  // an area narrower than the count still gets a step of one pixel
  int n = Layout.CardWidth / s;
  if (s % 2 != 0) s += 1;
  // Counts the last card as n steps, rounded up to cover its width: 13 cards 71 wide in 300 end at
  // step 16, n 5, taking 288.
  while (s > 1 && s * (count + n) > a) {
    s -= 1;
    n = Layout.CardWidth / s;
    if (s * n < Layout.CardWidth) n += 1;
  }
  step = short(s);
  slices = short(n);
}

// The last decimal digit is dropped: 270 gives n 27, rank 1, suit 3, hence column 0 of the fourth
// row.
void SetImageCoords(short card) {
  const int n = card / 10;
  const int rank = n - 13 * ((n - 1) / 13);
  const int suit = (n - 1) / 13 + 1;
  Layout.ImageX = short((rank - 1) * Layout.CardPitch);
  int row = suit;
  if (suit == 3)
    row = 4;
  else if (suit == 4)
    row = 3;
  Layout.ImageY = short((row - 1) * Layout.CardHeight);
}

void SetPlayerStagger(double) {}

void SetSpread(short count, short step, double areaWidth, short& spreadLeft, short& spreadWidth) {
  spreadWidth = short((count - 1) * step + Layout.CardWidth);
  spreadLeft = ToInteger16((areaWidth - spreadWidth) / 2.0);
}
