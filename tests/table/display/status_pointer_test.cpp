#include "table/display/status_pointer.h"

#include <QTest>
#include <QTimer>

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "online/online_state.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/game_state.h"
#include "rules/engine/round_flow.h"
#include "rules/scoring/scoring_state.h"
#include "table/display/display_state.h"
#include "table/display/status_bar.h"
#include "table/display/status_layout.h"
#include "table/display/status_tips.h"
#include "tests/table/display/table_scene.h"

namespace {

class StatusPointerTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    UseCards(72);
    Lay(800, 572);
    Game.RoundPhase = kPhasePlay;
    Game.WhoseTurn = kPlayerSide;
  }
  // The middle of button n, and of a field.
  double ButtonX(int n) const { return Layout.ButtonRowLeft + (n - 1) * (Layout.ButtonSize + 2) + 2; }
  double Y() const { return 5; }
  void Press(double x) { StatusBarMouseDown(1, 0, x, Y()); }
  void Move(double x) { StatusBarMouseMove(0, 0, x, Y()); }
  void Release(double x, int button = 1) { StatusBarMouseUp(button, 0, x, Y()); }
};

TEST_F(StatusPointerTest, HitTest) {
  ASSERT_EQ(Layout.ButtonCount, 3);
  struct Case {
    double x, y;
    int element;
  } cases[] = {
      {ButtonX(1), 5, 1},
      {ButtonX(3), 5, 3},
      {ButtonX(4), 5, 12},  // right of the last button: the count field, not a fourth button
      {ButtonX(1), 2, 0},                                     // above the band
      {ButtonX(1), Layout.ButtonSize + 3.0, 0},              // below it
      {Layout.ButtonRowLeft + Layout.ButtonSize + 0.5, 5, 0},  // the gap between two buttons
      {Layout.StatusFieldLeft + 1.0, 5, 10},
      {Layout.ButtonRowRight + 1.0, 5, 12},
      {1, 5, 13},
      {Layout.PlayerScoreFieldLeft + 1.0, 5, 18},
      {Layout.OpponentScoreFieldLeft + 1.0, 5, 19},
  };
  for (const Case& c : cases) EXPECT_EQ(WhereMouseOnStatus(c.x, c.y), c.element) << c.x << "," << c.y;
  Layout.StatusOverride = "Wait for your turn.";
  EXPECT_EQ(WhereMouseOnStatus(Layout.StatusFieldLeft + 1.0, 5), 11);
  // The start label covers the whole row, also the online button, unless online.
  Layout.AwaitingStart = true;
  EXPECT_EQ(WhereMouseOnStatus(ButtonX(Layout.ButtonCount), 5), 998);
  EXPECT_EQ(WhereMouseOnStatus(ButtonX(1) + Layout.ButtonSize, 5), 998);
  Online.OnlineGame = true;
  EXPECT_EQ(WhereMouseOnStatus(ButtonX(2), 5), 2);
  Online.OnlineGame = false;
  Layout.AwaitingStart = false;
  Scoring.AutoPlayActive = Scoring.AutoPlayMode = true;
  EXPECT_EQ(WhereMouseOnStatus(ButtonX(2), 5), 999);
}

TEST_F(StatusPointerTest, PressOnTheStartLabelStartsTheRound) {
  Options.NoAnimation = -1;
  Options.QuickDeal = -1;
  Options.NewGameDealCut = -1;
  Game.GameNumber = 1;
  Game.RoundNumber = 1;
  ShowStartButton(true);
  ASSERT_TRUE(Layout.AwaitingStart);
  // The first round of a game begins with the cut for deal, which waits for
  // the player to press the label again (and again after equal cards).
  int cuts = 0;
  QTimer cutter;
  QObject::connect(&cutter, &QTimer::timeout, [&] {
    if ((Game.CutForDealState == 1 || Game.CutForDealState == 3) && Layout.AwaitingStart && cuts < 20) {
      ++cuts;
      Press(ButtonX(1));
      EXPECT_EQ(Layout.PressedElement, 995);
      Release(ButtonX(1));
    }
  });
  cutter.start(5);
  Press(ButtonX(2));
  EXPECT_EQ(Layout.PressedElement, 998);
  EXPECT_TRUE(StatusPointer.StatusPressActive);
  Release(ButtonX(2));
  EXPECT_FALSE(Layout.AwaitingStart);
  EXPECT_FALSE(StatusPointer.StatusPressActive);
  cutter.stop();
  EXPECT_GE(cuts, 1);
  // The round began: the deal has been made and the throw is under way.
  EXPECT_GE(Game.RoundPhase, kPhaseThrow);
  EXPECT_GT(Game.PlayerHandCount, 0);
}

TEST_F(StatusPointerTest, PressOnTheStartLabelDuringTheCutForDealCuts) {
  Layout.AwaitingStart = true;
  Game.CutForDealState = 1;
  Press(ButtonX(1));
  EXPECT_EQ(Layout.PressedElement, 995);
  Release(ButtonX(1));
  EXPECT_EQ(Game.CutForDealState, 2);
  EXPECT_TRUE(Layout.AwaitingStart);  // the label stays up for the deal that follows
}

TEST_F(StatusPointerTest, PressWhileTheStartLabelWaitsElsewhereOrOnTheOpponentsTurn) {
  Layout.AwaitingStart = true;
  Press(Layout.StatusFieldLeft + 1.0);  // not on the label: the bell, nothing pressed
  EXPECT_FALSE(StatusPointer.StatusPressActive);
  Game.WhoseTurn = kOpponentSide;
  Press(ButtonX(1));
  EXPECT_FALSE(StatusPointer.StatusPressActive);
  EXPECT_EQ(App.LastPromptCode, 1);  // "Wait for your turn."
}

TEST_F(StatusPointerTest, RefusedPresses) {
  Layout.ButtonCount = 8;  // the claim buttons in the bar
  Options.NoScoreBar = -1;
  struct Case {
    short phase;
    int element;
    bool refused;
  } cases[] = {
      {kPhaseThrow, 4, true},   // no claims before the play
      {kPhaseDeal, 3, true},    // nothing to undo before the throw
      {kPhaseThrow, 3, true},   // nothing selected in the throw
      {kPhasePlay, 6, true},    // a sequence needs two cards in the count
      {kPhasePlay, 5, false},
      {kPhasePlay, 1, false},
  };
  for (const Case& c : cases) {
    Game.RoundPhase = c.phase;
    Game.PlayedCount = 1;
    Game.CountStart = 1;
    StatusPointer.StatusPressActive = false;
    Layout.PressedElement = 0;
    Press(ButtonX(c.element));
    EXPECT_EQ(StatusPointer.StatusPressActive, !c.refused) << c.phase << "/" << c.element;
    EXPECT_EQ(Layout.PressedElement, c.refused ? 0 : c.element);
    EXPECT_FALSE(Game.MustWait);
    Release(ButtonX(c.element));
  }
}

// The claim buttons on the bar show themselves highlighted as they are
// pressed; before the play the press does nothing more, and the sequence
// button with at most one card in the count is not pressed at all.
TEST_F(StatusPointerTest, AClaimButtonOnTheBarHighlightsItselfWhenPressed) {
  Options.NoScoreBar = -1;
  SetButtonPositions();
  ASSERT_GE(Layout.ButtonCount, 7);
  struct Case {
    int phase, element, playedInCount, highlighted;
  } cases[] = {
      {kPhaseThrow, 4, 0, 4}, {kPhaseThrow, 5, 0, 5}, {kPhaseThrow, 6, 0, 6},
      {kPhaseThrow, 7, 0, 7}, {kPhasePlay, 6, 1, 0},
  };
  for (const Case& c : cases) {
    Game.RoundPhase = static_cast<std::int16_t>(c.phase);
    Game.CountStart = 1;
    Game.PlayedCount = static_cast<std::int16_t>(c.playedInCount);
    Layout.HiliteButton = 0;
    Layout.PressedElement = 0;
    StatusPointer.StatusPressActive = false;
    Press(ButtonX(c.element));
    Release(ButtonX(c.element));
    EXPECT_EQ(Layout.HiliteButton, c.highlighted) << c.phase << "/" << c.element;
  }
}

TEST_F(StatusPointerTest, SlidingOffAndBackOntoAPressedButton) {
  Press(ButtonX(1));
  EXPECT_EQ(Layout.PressedElement, 1);
  Move(Layout.StatusFieldLeft + 1.0);  // off the button, onto the status field
  EXPECT_EQ(Layout.PressedElement, -1);
  Move(ButtonX(1));  // back: highlighted, not pressed (the hover reset the press)
  EXPECT_EQ(Layout.HiliteButton, 1);
  EXPECT_EQ(Layout.PressedElement, 0);
}

TEST_F(StatusPointerTest, PressOneReleaseOnAnotherPerformsTheOther) {
  Press(ButtonX(1));
  Move(ButtonX(2));
  EXPECT_EQ(Layout.PressedElement, 0);
  EXPECT_EQ(Layout.HiliteButton, 2);
  EXPECT_TRUE(TipTimerActive());
  Release(ButtonX(2));
  // Performed: the hint's box came (and its opening took the highlight
  // down), and no tip is pending.
  EXPECT_EQ(messages.filter("Duravozo Hint|").size(), 1);
  EXPECT_FALSE(TipTimerActive());
}

TEST_F(StatusPointerTest, RightClickOnAScoreFieldTogglesItsDetail) {
  Options.PlayerScoreDetail = 0;
  Options.OpponentScoreDetail = -1;
  Release(Layout.PlayerScoreFieldLeft + 1.0, 2);
  Release(Layout.OpponentScoreFieldLeft + 1.0, 2);
  EXPECT_EQ(Options.PlayerScoreDetail, -1);
  EXPECT_EQ(Options.OpponentScoreDetail, 0);
  EXPECT_FALSE(StatusPointer.AutoSaveHold);
}

TEST_F(StatusPointerTest, StopButtonEndsAutoPlay) {
  Scoring.AutoPlayActive = Scoring.AutoPlayMode = Scoring.AutoPlayLoop = true;
  Release(ButtonX(2));
  // The stop only asks the running loop to end; the step under way finishes at full speed.
  EXPECT_FALSE(Scoring.AutoPlayLoop);
  EXPECT_TRUE(App.AutoPlayStopping);
  EXPECT_TRUE(Scoring.AutoPlayActive);
}

TEST_F(StatusPointerTest, ClosedBarTakesNoInput) {
  for (int k = 0; k < 2; ++k) {
    Scoring.TutorialMode = k == 0;
    App.AutoPlayStopping = k == 1;
    Press(ButtonX(1));
    Move(ButtonX(2));
    EXPECT_FALSE(StatusPointer.StatusPressActive);
    EXPECT_EQ(Layout.HiliteButton, 0);
  }
}

TEST_F(StatusPointerTest, RealMouseClickOnTheStartLabel) {
  Options.NoAnimation = Options.QuickDeal = -1;
  Options.NewGameDealCut = 0;
  Options.AutoStart = 0;
  Game.GameNumber = 1;
  Game.RoundNumber = 2;
  NewDeal();  // the next round's deal, held at the label
  ASSERT_TRUE(Layout.AwaitingStart);
  ASSERT_TRUE(Layout.NewGameStartWait);
  form->show();
  QTest::mouseClick(form->picStatusBar, Qt::LeftButton, {}, QPoint(static_cast<int>(ButtonX(1)), 6));
  EXPECT_FALSE(Layout.AwaitingStart);
  EXPECT_FALSE(Layout.NewGameStartWait);
  EXPECT_GT(Game.PlayerHandCount, 0) << "the click makes the held deal";
  EXPECT_FALSE(Game.MustWait);
}

// The tips of the speed controls and the speed steps.
TEST_F(StatusPointerTest, AutoStepSpeed) {
  Layout.ButtonState[0] = 1;
  struct Case {
    short speed;
    int shift, control;
    short after;
  } cases[] = {{1900, 0, 4, 2000}, {2000, 0, 4, 2000}, {100, 0, 5, 0},
               {1000, 2, 4, 2000}, {1000, 3, 4, 1200}, {1000, 2, 5, 0}};
  for (const Case& c : cases) {
    Options.AutoPlaySpeed = c.speed;
    ProcessAPButton(c.control, c.shift);
    EXPECT_EQ(Options.AutoPlaySpeed, c.after) << c.speed << " " << c.shift << " " << c.control;
  }
  Options.AutoPlaySpeed = 1000;
  EXPECT_EQ(ButtonDescText(5), " Increase Speed To 60%");
  EXPECT_EQ(ButtonDescText(4), " Decrease Speed To 40%");
  Options.AutoPlaySpeed = 0;
  EXPECT_EQ(ButtonDescText(5), " Speed is 100% (fastest) ");
  Options.AutoPlaySpeed = 2000;
  EXPECT_EQ(ButtonDescText(4), " Speed is 0% (slowest) ");
}

TEST_F(StatusPointerTest, TipsOfTheGameButtons) {
  EXPECT_EQ(ButtonDescText(1), " What can I do? ");
  EXPECT_EQ(ButtonDescText(2), " Give me a hint! ");
  EXPECT_EQ(ButtonDescText(3), " Nothing to undo ");
  Game.PlayerSelectedCount = 1;
  EXPECT_EQ(ButtonDescText(3), " Clear selections ");
  Game.PlayerSelectedCount = 0;
  Options.NoScoreBar = -1;
  Options.PlayMuggins = -1;
  Game.PlayedCount = 2;
  Game.CountStart = 1;
  EXPECT_EQ(ButtonDescText(3), " Call Muggins ");
  Layout.ButtonCount = 8;
  EXPECT_EQ(ButtonDescText(4), " Prepare to Peg 15 ");
  Game.RoundPhase = kPhaseShow;
  EXPECT_EQ(ButtonDescText(7), " End Show ");
  Layout.ButtonCount = 4;
  Online.OnlineGame = true;
  EXPECT_EQ(ButtonDescText(Layout.OnlineButton), " Open Chat Window ");
}

TEST_F(StatusPointerTest, HighlightShowsTheTipAfterItsDelay) {
  form->show();
  ButtonHilite(0, 1);
  EXPECT_FALSE(form->picTip->isHidden());
  HidePicTip();
  Options.NoTips = -1;
  ButtonHilite(0, 2);
  EXPECT_TRUE(form->picTip->isHidden());
  EXPECT_EQ(Layout.HiliteButton, 2);
  Options.NoTips = 0;
  for (int delay : {500, 1, 30000}) {
    ButtonHilite(delay, 1);
    EXPECT_TRUE(TipTimerActive());
  }
  ButtonHilite(-99, 1);
  EXPECT_FALSE(TipTimerActive());
  EXPECT_TRUE(form->picTip->isHidden());
}

}  // namespace
