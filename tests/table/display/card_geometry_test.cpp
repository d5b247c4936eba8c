/*
 * Checks the sums that place cards: the step between overlapping cards, the narrowing of a hand to
 * its area, its centring, and the strip cell for a card code. The functions read and write the
 * shared Layout, so each test sets the pitch first through UsePitch, which derives the default
 * step with SetSlices. Hands and spreads are then measured from those values.
 */
#include "table/display/card_geometry.h"

#include "foundation/settings/option_set.h"
#include "table/display/display_state.h"
#include "tests/support/test_support.h"

namespace {

class CardGeometryTest : public GameTest {
 protected:
  void UsePitch(short pitch) {
    Layout.CardPitch = pitch;
    Layout.CardWidth = short(pitch - 1);
    // SetSlices keeps a quarter width that is already set, so it is zeroed here to follow the new
    // pitch. Without this, the second pitch in a loop would still show the first one's quarter.
    Layout.CardQuarterWidth = 0;
    SetSlices();
  }
};

struct SliceCase {
  short pitch, step4, step2, quarter;
};

TEST_F(CardGeometryTest, DefaultStepRoundsHalvesToEven) {
  // Pitches 58 and 90 are the ties: 58 / 4 = 14.5 gives 14 and 90 / 4 = 22.5 gives 22.
  for (const SliceCase c : {SliceCase{58, 14, 29, 14}, {72, 18, 36, 18}, {90, 22, 45, 22}, {112, 28, 56, 28}}) {
    Options.DoubleSpread = 0;
    UsePitch(c.pitch);
    EXPECT_EQ(Layout.CardSlices, 4);
    EXPECT_EQ(Layout.CardSliceWidth, c.step4) << c.pitch;
    EXPECT_EQ(Layout.CardQuarterWidth, c.quarter) << c.pitch;
    EXPECT_EQ(Layout.PlayerSlices, 4);
    Options.DoubleSpread = -1;
    UsePitch(c.pitch);
    EXPECT_EQ(Layout.CardSlices, 2);
    EXPECT_EQ(Layout.CardSliceWidth, c.step2) << c.pitch;
  }
}

TEST_F(CardGeometryTest, QuarterWidthIsKeptUntilReset) {
  UsePitch(72);
  Layout.CardPitch = 112;
  SetSlices();
  EXPECT_EQ(Layout.CardQuarterWidth, 18);
}

struct SpreadCase {
  short pitch, count;
  double area;
  short step, slices;
};

TEST_F(CardGeometryTest, HandIsNarrowedUntilItFits) {
  // The fit leaves room to spare: 7 cards at step 28 would span 6 x 28 + 111 = 279, under the 300
  // allowed, and are still narrowed to 25. The step is not the pitch over the slices either, since
  // 112 / 5 is 22.4.
  for (const SpreadCase c : {SpreadCase{72, 12, 250, 13, 6},
                             {112, 6, 400, 28, 4},
                             {112, 7, 300, 25, 5},
                             {112, 20, 478, 17, 7},
                             {72, 6, 2000, 18, 4}}) {
    UsePitch(c.pitch);
    Layout.PlayerAreaWidth = c.area;
    short step = 0, slices = 0;
    SetHorizontalOffset(10, c.count, step, slices);
    EXPECT_EQ(step, c.step) << c.pitch << " " << c.count << " " << c.area;
    EXPECT_EQ(slices, c.slices) << c.pitch << " " << c.count << " " << c.area;
  }
}

TEST_F(CardGeometryTest, OpponentSideUsesItsOwnArea) {
  UsePitch(72);
  Layout.PlayerAreaWidth = 2000;
  Layout.OpponentAreaWidth = 250;
  short step = 0, slices = 0;
  // Side 5 reads the opponent's width and side 10 the player's, so the same 12 cards are narrowed
  // for one only.
  SetHorizontalOffset(5, 12, step, slices);
  EXPECT_EQ(step, 13);
  SetHorizontalOffset(10, 12, step, slices);
  EXPECT_EQ(step, 18);
}

TEST_F(CardGeometryTest, EmptyHandKeepsDefaultsAndStepNeverDropsBelowOne) {
  UsePitch(72);
  Layout.PlayerAreaWidth = 60;  // narrower than a card
  short step = 0, slices = 0;
  SetHorizontalOffset(10, 0, step, slices);
  EXPECT_EQ(step, 18);
  EXPECT_EQ(slices, 4);
  Layout.PlayerAreaWidth = 10;
  SetHorizontalOffset(10, 20, step, slices);
  EXPECT_GE(step, 1);
}

TEST_F(CardGeometryTest, SpreadIsCentredInItsArea) {
  UsePitch(72);
  short left = 0, width = 0;
  SetSpread(6, 18, 400, left, width);
  EXPECT_EQ(width, 5 * 18 + 71);
  EXPECT_EQ(left, 120);  // (400 - 161) / 2 = 119.5, to the even neighbour
}

struct CellCase {
  short card, x, y;
};

TEST_F(CardGeometryTest, CardCodesFindTheirStripCells) {
  UsePitch(72);
  Layout.CardHeight = 96;
  // The code over ten, less one, counts cards in runs of 13, and the last digit is ignored. The
  // third and fourth runs are swapped in the strip: 270 gives 26, the start of run 2, found in row
  // 3, while 400 starts run 3 in row 2.
  for (const CellCase c : {CellCase{10, 0, 0},
                           {130, 12 * 72, 0},
                           {140, 0, 96},
                           {270, 0, 3 * 96},
                           {390, 12 * 72, 3 * 96},
                           {400, 0, 2 * 96},
                           {430, 3 * 72, 2 * 96},
                           {431, 3 * 72, 2 * 96},
                           {436, 3 * 72, 2 * 96},
                           {520, 12 * 72, 2 * 96},
                           {530, 0, 4 * 96},
                           {650, 12 * 72, 4 * 96}}) {
    SetImageCoords(c.card);
    EXPECT_EQ(Layout.ImageX, c.x) << c.card;
    EXPECT_EQ(Layout.ImageY, c.y) << c.card;
  }
}

}  // namespace
