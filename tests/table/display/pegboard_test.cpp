/*
 * Draws the peg board for chosen scores and reads single pixels back, so that pegs, holes and lap
 * markers are checked by colour at the places PegBoardLayoutFor gives. A test sets the goal and
 * options, sizes the board, and only then calls DrawPegBoard, since the picture depends on all
 * three. The pixel checks read the larger work picture, while the held display and the saved shots
 * are taken from the board's own surface.
 */
#include <QCoreApplication>

#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/game_state.h"
#include "table/cards/peg_board.h"
#include "table/display/display_state.h"
#include "table/display/icons_form.h"
#include "table/display/redraw.h"
#include "tests/table/display/table_scene.h"

namespace {

class PegboardTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    Options.PegBoardEffect = 0;
    // Exact colour checks need flat pegs: with round ones a white peg reads 250 at its centre, not
    // 255.
    Options.RoundPegs = 0;
    SetGoal(121);
  }
  // Sets one flag to -1 and clears the other three, so a test can change the goal midway without
  // leaving two games switched on. A goal other than these four clears them all.
  void SetGoal(int goal) {
    Options.Game31 = goal == 31 ? -1 : 0;
    Options.Game61 = goal == 61 ? -1 : 0;
    Options.Game121 = goal == 121 ? -1 : 0;
    Options.Game181 = goal == 181 ? -1 : 0;
  }
  // A board of 57 x 420, whose work picture is 74 x 546 (U = 7).
  void Board(int width = 57, int height = 420) { form->Pegboard->setGeometry(700, 10, width, height); }
  QImage& Work() { return form->Icons->picpegwork->Surface(); }
  QRgb At(int x, int y) { return Work().pixel(x, y); }
  // The options keep red in the lowest byte, while QRgb keeps it in the third, so the bytes must
  // be swapped before comparing: 0x0000FF becomes qRgb(255, 0, 0).
  QRgb Colour(std::int32_t c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
};

const QRgb kHole = qRgb(128, 128, 128);
const QRgb kGreen = qRgb(0, 255, 0);

TEST_F(PegboardTest, StartOfGameAllPegsInStartHoles) {
  Board();
  DrawPegBoard(0, 0, 0, 0);
  ASSERT_EQ(Work().size(), QSize(74, 546));
  const PegBoardLayout g = PegBoardLayoutFor(74, 546);
  for (int y : {g.Y1, g.Y2}) {
    EXPECT_EQ(At(g.StartX[0], y), Colour(Options.PlayerPegColor));
    EXPECT_EQ(At(g.StartX[1], y), Colour(Options.OpponentPegColor));
  }
  for (int lane = 1; lane <= 4; ++lane)
    for (int hole = 1; hole <= 30; ++hole) EXPECT_EQ(At(g.LaneX[lane], g.HoleY[hole]), kHole) << lane << "/" << hole;
  // The divider across the board.
  EXPECT_EQ(At(g.W / 2, g.Divider), qRgb(96, 96, 96));
}

TEST_F(PegboardTest, PegsStandInTheirHoles) {
  Board();
  DrawPegBoard(5, 31, 30, 60);
  const PegBoardLayout g = PegBoardLayoutFor(74, 546);
  const QRgb player = Colour(Options.PlayerPegColor), opponent = Colour(Options.OpponentPegColor);
  // In the outer lanes the hole index falls as the score rises, 31 - 5 = 26 here and 31 - 30 = 1
  // for the opponent. In the inner lanes it rises again, 31 - 30 = 1 and 60 - 30 = 30.
  EXPECT_EQ(At(g.LaneX[1], g.HoleY[26]), player);
  EXPECT_EQ(At(g.LaneX[2], g.HoleY[1]), player);
  EXPECT_EQ(At(g.LaneX[4], g.HoleY[1]), opponent);
  EXPECT_EQ(At(g.LaneX[3], g.HoleY[30]), opponent);
  // Every start hole is empty once both pegs of a side have left it.
  EXPECT_EQ(At(g.StartX[0], g.Y1), kHole);
  EXPECT_EQ(At(g.StartX[1], g.Y2), kHole);
}

TEST_F(PegboardTest, LapMarkersOfTheLongerGames) {
  // A marker appears when the front peg passes a full lap of 60, provided the game goes on: 61
  // lights one in the 121 game but none in the 61 game, which ends there. The second needs 121
  // points in the 181 game.
  struct Case {
    int goal, front;
    bool lower, upper;
  } cases[] = {{61, 61, false, false},
               {121, 60, false, false},
               {121, 61, true, false},
               {181, 120, true, false},
               {181, 121, true, true}};
  Board();
  const PegBoardLayout g = PegBoardLayoutFor(74, 546);
  for (const Case& c : cases) {
    SetGoal(c.goal);
    // With the front at 61 the back peg is still at 58, so the marker must follow the front peg
    // alone.
    DrawPegBoard(c.front - 3, c.front, 1, 2);
    EXPECT_EQ(At(g.StartX[0], g.Y1) == kGreen, c.lower) << c.goal << " " << c.front;
    EXPECT_EQ(At(g.StartX[0], g.Y2) == kGreen, c.upper) << c.goal << " " << c.front;
    EXPECT_EQ(At(g.StartX[1], g.Y1), kHole);
  }
}

TEST_F(PegboardTest, ThirtyOnePointGameShowsOneInnerHole) {
  SetGoal(31);
  Board();
  DrawPegBoard(0, 31, 0, 0);
  const PegBoardLayout g = PegBoardLayoutFor(74, 546);
  EXPECT_EQ(At(g.LaneX[2], g.HoleY[1]), Colour(Options.PlayerPegColor));
  EXPECT_EQ(At(g.LaneX[3], g.HoleY[1]), kHole);
  // Anything but the hole colour will do, as no hole is drawn at this place in the short game.
  EXPECT_NE(At(g.LaneX[3], g.HoleY[2]), kHole);
  EXPECT_EQ(At(g.LaneX[1], g.HoleY[2]), kHole);
}

TEST_F(PegboardTest, RoundPegsAreShadedFromRimToCentre) {
  Options.RoundPegs = -1;
  // White makes the shades plain greys, so one channel is enough to compare the second ring.
  Options.PlayerPegColor = 0xFFFFFF;
  Board();
  DrawPegBoard(0, 0, 0, 0);
  const PegBoardLayout g = PegBoardLayoutFor(74, 546);
  EXPECT_EQ(At(g.StartX[0], g.Y1), qRgb(250, 250, 250));
  // The second ring (185), give or take the smoothing of its edges.
  EXPECT_NEAR(qRed(At(g.StartX[0] + 5, g.Y1)), 185, 4);
  // The holes drawn after a peg keep their own colours.
  EXPECT_EQ(At(g.LaneX[1], g.HoleY[30]), kHole);
}

TEST_F(PegboardTest, HeldDisplayKeepsTheLastBoard) {
  Board();
  DrawPegBoard(0, 0, 0, 0);
  const QImage before = form->Pegboard->Surface().copy();
  Layout.HoldDisplay = true;
  // The scores differ from the first call, so a redraw would move pegs and break the comparison.
  DrawPegBoard(10, 20, 10, 20);
  EXPECT_EQ(form->Pegboard->Surface(), before);
}

TEST_F(PegboardTest, BoardWithoutHeightDrawsNothing) {
  Board(57, 0);
  DrawPegBoard(3, 7, 2, 9);
  Board(57, 100);  // a short board: its work picture is 390 high
  DrawPegBoard(3, 7, 2, 9);
  // Scaling like the 420 high board (546 / 420 = 1.3) would give only 130, so the work picture has
  // a least height.
  EXPECT_EQ(Work().height(), 390);
  EXPECT_TRUE(messages.isEmpty());
}

// The board in the middle of a game, as a person sees it; written to the
// build tree, docs/pegboard-121.png and docs/pegboard-61.png are copies.
TEST_F(PegboardTest, MidGameShots) {
  struct Case {
    int goal, pb, pf, ob, of;
    const char* name;
  } cases[] = {{121, 58, 67, 49, 55, "pegboard-121.png"}, {61, 21, 29, 26, 38, "pegboard-61.png"}};
  for (const Case& c : cases) {
    SetGoal(c.goal);
    Options.PegBoardEffect = -1;
    Options.RoundPegs = -1;
    Board(76, 520);
    DrawPegBoard(c.pb, c.pf, c.ob, c.of);
    const QImage shot = form->Pegboard->Surface();
    ASSERT_EQ(shot.size(), QSize(76, 520));
    shot.save(QString(DURAVOZO_BIN_DIR) + "/../" + c.name);
  }
  EXPECT_TRUE(messages.isEmpty());
}

}  // namespace
