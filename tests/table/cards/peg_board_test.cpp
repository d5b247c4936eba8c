/*
 * Checks a cribbage-style peg board's arithmetic and the shading of its pegs without drawing
 * anything. A board's size becomes the size of an enlarged work picture, and that size fixes the
 * peg radius, the lanes and the row of each hole. A score passes through PegLapPosition and then
 * PegHoleOf to become a lane and a hole. Expected values are whole pixels and colour levels, so a
 * change in rounding shows here.
 */
#include "table/cards/peg_board.h"

#include <gtest/gtest.h>

namespace {

// Red sits in the lowest byte, so masking a ring's colour with 0xFF reads its red.
std::int32_t Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// Both sides grow by 1.3, but a height that would end under 390 is raised to 390 and the width
// follows the real ratio: 297 x 1.3 is 386, so the height is 390 and the width 57 x 390 / 297,
// rounded to 75.
TEST(PegBoardGeometry, WorkPictureSize) {
  struct Case {
    int w, h, ww, wh;
  } cases[] = {
      {57, 308, 74, 400}, {57, 420, 74, 546}, {57, 297, 75, 390}, {40, 100, 156, 390}, {57, 0, 0, 0}, {0, 300, 0, 0},
  };
  for (const Case& c : cases) {
    const PegWorkSize s = PegWorkPictureSize(c.w, c.h);
    EXPECT_EQ(s.Width, c.ww) << c.w << "x" << c.h;
    EXPECT_EQ(s.Height, c.wh) << c.w << "x" << c.h;
  }
}

TEST(PegBoardGeometry, SmallClass) {
  const PegBoardLayout g = PegBoardLayoutFor(74, 400);
  EXPECT_FLOAT_EQ(g.Radius, 2);
  EXPECT_EQ(g.U, 4);
  EXPECT_DOUBLE_EQ(g.PegSize, 4.2);
  EXPECT_EQ(g.S, 1);
  EXPECT_EQ(g.G, 8);
  EXPECT_EQ(g.C, 5);
  EXPECT_EQ(g.R, 3);
  EXPECT_EQ(g.LaneX, (std::array<int, 5>{0, 11, 24, 49, 62}));
  // HoleY counts from 1 and this table from 0, hence k - 1. Holes lie 9 apart within a group of
  // five and 24 apart across a gap, as from 51 to 75.
  const int holes[] = {15,  24,  33,  42,  51,  75,  84,  93,  102, 111, 135, 144, 153, 162, 171,
                       195, 204, 213, 222, 231, 255, 264, 273, 282, 291, 315, 324, 333, 342, 351};
  for (int k = 1; k <= 30; ++k) EXPECT_EQ(g.HoleY[k], holes[k - 1]) << "hole " << k;
  EXPECT_EQ(g.Y30, 351);
  EXPECT_EQ(g.Y1, 392);
  EXPECT_EQ(g.Y2, 383);
  EXPECT_EQ(g.Divider, 367);
  EXPECT_EQ(g.StartX, (std::array<int, 2>{20, 58}));
}

TEST(PegBoardGeometry, LargeClassGroupGapsRoundHalfToEven) {
  const PegBoardLayout g = PegBoardLayoutFor(74, 546);
  EXPECT_FLOAT_EQ(g.Radius, 3);
  EXPECT_EQ(g.U, 7);
  EXPECT_DOUBLE_EQ(g.PegSize, 6.3);
  EXPECT_EQ(g.S, 0);
  EXPECT_EQ(g.G, 3);
  EXPECT_EQ(g.C, 1);
  EXPECT_EQ(g.R, 1);
  EXPECT_EQ(g.LaneX, (std::array<int, 5>{0, 10, 25, 49, 64}));
  // Rounding makes the group gaps uneven: hole 5 is at 12 + 4 x 14 = 68 and hole 6 at 95, but hole
  // 10 is at 151 and hole 11 at 179.
  const int firsts[] = {12, 95, 179, 263, 347, 431};
  for (int group = 0; group < 6; ++group) {
    EXPECT_EQ(g.HoleY[5 * group + 1], firsts[group]) << "group " << group;
    for (int k = 1; k < 5; ++k) EXPECT_EQ(g.HoleY[5 * group + 1 + k], firsts[group] + 14 * k);
  }
  EXPECT_EQ(g.HoleY[6] - g.HoleY[5], 27);
  EXPECT_EQ(g.HoleY[11] - g.HoleY[10], 28);
  EXPECT_EQ(g.Y30, 487);
  EXPECT_EQ(g.Y1, 532);
  EXPECT_EQ(g.Y2, 515);
  EXPECT_EQ(g.Divider, 503);
  EXPECT_EQ(g.StartX, (std::array<int, 2>{18, 57}));
}

TEST(PegBoardGeometry, MiddleClassAndShortBoards) {
  const PegBoardLayout mid = PegBoardLayoutFor(70, 480);
  EXPECT_FLOAT_EQ(mid.Radius, 2.5f);
  EXPECT_EQ(mid.U, 6);
  EXPECT_EQ(mid.Y1, 480 + 1 - 13);
  EXPECT_EQ(mid.Y2, 480 + 1 - 28);
  // Every board 297 pixels high or less is drawn at radius 2.
  EXPECT_FLOAT_EQ(PegBoardLayoutFor(PegWorkPictureSize(50, 120).Width, PegWorkPictureSize(50, 120).Height).Radius, 2);
}

// A lap is 60 points, down lane 1 from hole 30 to 1 and back along lane 2 from 1 to 30, so 5
// points give hole 31 - 5 = 26. A finished lap must stay at 60 and not wrap to 0, because 0 is the
// start, lane 0 and hole 0.
TEST(PegBoardGeometry, PegToHole) {
  struct Case {
    int points, lane, hole;
  } cases[] = {{0, 0, 0},   {1, 1, 30},   {5, 1, 26},   {30, 1, 1},   {31, 2, 1},  {60, 2, 30},
               {61, 1, 30}, {120, 2, 30}, {121, 1, 30}, {180, 2, 30}, {181, 1, 30}};
  for (const Case& c : cases) {
    const PegHole player = PegHoleOf(0, PegLapPosition(c.points));
    EXPECT_EQ(player.Lane, c.lane) << c.points;
    EXPECT_EQ(player.Hole, c.hole) << c.points;
    // The opponent's lanes mirror the player's: 4 for 1 and 3 for 2.
    const PegHole opponent = PegHoleOf(1, PegLapPosition(c.points));
    EXPECT_EQ(opponent.Lane, c.lane == 0 ? 0 : 5 - c.lane) << c.points;
    EXPECT_EQ(opponent.Hole, c.hole) << c.points;
  }
}

// Strength is the greatest channel. Adjusting scales each channel by itself and cuts it at 255, as
// with 200 x 1.5 = 300.
TEST(Pegs, ColourStrengthAndAdjustment) {
  EXPECT_EQ(PegColStrength(Rgb(200, 100, 50)), 200);
  EXPECT_EQ(PegColStrength(Rgb(10, 20, 230)), 230);
  EXPECT_EQ(PegColStrength(Rgb(0, 0, 0)), 0);
  EXPECT_EQ(PegAdjColor(Rgb(200, 100, 50), 1.5f), Rgb(255, 150, 75));
  // Halves go to the even neighbour: 5 x 0.5 = 2.5 gives 2, 7 x 0.5 = 3.5 gives 4.
  EXPECT_EQ(PegAdjColor(Rgb(5, 7, 0), 0.5f), Rgb(2, 4, 0));
}

std::vector<std::int32_t> Colours(double size, std::int32_t colour) {
  std::vector<std::int32_t> out;
  for (const PegRing& r : RoundPegRings(size, colour)) out.push_back(r.Colour);
  return out;
}

std::vector<std::int32_t> Greys(std::initializer_list<int> levels) {
  std::vector<std::int32_t> out;
  for (int v : levels) out.push_back(Rgb(v, v, v));
  return out;
}

TEST(Pegs, RingColourTables) {
  const std::int32_t white = Rgb(255, 255, 255);
  // The whole part of the size gives the number of rings, and the rim's colour comes first.
  EXPECT_EQ(Colours(6.3, white), Greys({168, 185, 201, 217, 234, 250}));
  EXPECT_EQ(Colours(5.25, white), Greys({185, 202, 218, 235, 251}));
  EXPECT_EQ(Colours(4.2, white), Greys({203, 219, 235, 252}));
  EXPECT_EQ(Colours(6.3, Rgb(200, 100, 50)),
            (std::vector<std::int32_t>{Rgb(121, 61, 30), Rgb(136, 68, 34), Rgb(151, 75, 38), Rgb(166, 83, 41),
                                       Rgb(181, 90, 45), Rgb(196, 98, 49)}));
  EXPECT_EQ(Colours(6.3, Rgb(128, 128, 128)), Greys({105, 120, 134, 149, 163, 177}));
  EXPECT_EQ(Colours(4.2, Rgb(128, 128, 128)), Greys({114, 129, 145, 161}));
  EXPECT_EQ(Colours(6.3, Rgb(20, 20, 20)), Greys({0, 0, 0, 0, 0, 0}));
  // The lap marker's green, like the white row.
  const std::vector<std::int32_t> green = Colours(6.3, Rgb(0, 255, 0));
  // Stops before front() and back() could touch an empty vector. The levels equal white's because
  // the greatest channel is 255 in both.
  ASSERT_EQ(green.size(), 6u);
  EXPECT_EQ(green.front(), Rgb(0, 168, 0));
  EXPECT_EQ(green.back(), Rgb(0, 250, 0));
}

TEST(Pegs, RingRadiiRunFromTheRimInwards) {
  std::vector<int> radii;
  for (const PegRing& r : RoundPegRings(6.3, 0xFFFFFF)) radii.push_back(r.Radius);
  EXPECT_EQ(radii, (std::vector<int>{6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(RoundPegRings(4.2, 0xFFFFFF).size(), 4u);
}

// Red is the greatest channel here, so v is the strength. Unlike strength 20 above, these must not
// collapse to black.
TEST(Pegs, StrengthsBetween129And152AreShadedNotBlack) {
  for (int v : {129, 140, 152}) {
    const std::vector<std::int32_t> rings = Colours(6.3, Rgb(v, v / 2, 0));
    ASSERT_FALSE(rings.empty());
    // Darker at the rim, brighter than the peg colour at the centre.
    EXPECT_GT(rings.front() & 0xFF, 60) << v;
    EXPECT_LT(rings.front() & 0xFF, v) << v;
    EXPECT_GT(rings.back() & 0xFF, v) << v;
  }
}

}  // namespace
