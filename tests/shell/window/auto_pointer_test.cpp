// Where the game puts the pointer by itself and what the status bar shows
// around a deal: the cut for deal, the start label, the hand after the deal,
// the prompts withdrawn when the player is asked again, and the summaries of
// the last pegging after a new deal.

#include <QCursor>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "foundation/app/app_state.h"
#include "foundation/app/message_box.h"
#include "foundation/app/rule_prompts.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/palette16.h"
#include "platform/desktop/picture_box.h"
#include "records/records_state.h"
#include "records/score_log.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/round_flow.h"
#include "rules/scoring/pegging.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/dialog_form.h"
#include "table/audio/audio_state.h"
#include "table/display/display_state.h"
#include "table/display/status_bar.h"
#include "table/display/status_layout.h"
#include "table/display/status_pointer.h"
#include "tests/shell/window/pointer_scene.h"

namespace {

class AutoPointer : public PointerTest {
 protected:
  void SetUp() override {
    PointerTest::SetUp();
    // The pointer is placed by the deal's own moves only.
    Options.AutoMouse = 0;
    Options.NewGameDealCut = 0;
    QCursor::setPos(3, 3);
  }
  QPoint OnBar(int x, int y) const { return form->picStatusBar->mapToGlobal(QPoint(x, y)); }
  // The label as drawn on the bar: the run of its colour through the row's
  // middle, and down through the run's middle; empty when it is not drawn.
  QRect DrawnLabel(const QColor& colour) const {
    const QImage& bar = form->picStatusBar->Surface();
    const int across = Layout.ButtonSize / 2 + 2;
    int left = -1, right = -1;
    for (int x = 0; x < bar.width(); ++x)
      if (bar.pixelColor(x, across) == colour) {
        if (left < 0) left = x;
        right = x;
      }
    if (left < 0) return {};
    const int middle = (left + right) / 2;
    int top = -1, bottom = -1;
    for (int y = 0; y < bar.height(); ++y)
      if (bar.pixelColor(middle, y) == colour) {
        if (top < 0) top = y;
        bottom = y;
      }
    return QRect(QPoint(left, top), QPoint(right, bottom));
  }
  // The middle of the start label as drawn (green, or cyan while the cut is asked for).
  QPoint StartLabel() const {
    QRect drawn = DrawnLabel(platform::Colour(platform::Colour16::LightGreen));
    if (drawn.isEmpty()) drawn = DrawnLabel(platform::Colour(platform::Colour16::LightCyan));
    return OnBar(drawn.center().x(), drawn.center().y());
  }
  // Where the start and the cut leave the pointer: one button above the label's middle.
  QPoint AboveStartLabel() const { return OnBar(LabelMiddle().x(), -Layout.ButtonSize); }
  // The hand's slot before the first card, where the pointer waits for the player's move.
  QPoint BeforeTheHand() const {
    return form->Client->mapToGlobal(
        QPoint(form->PlayerArea->x() + Layout.PlayerSpreadLeft - Layout.PlayerCardStep + Layout.PlayerCardStep / 2,
               form->PlayerArea->y() + form->PlayerArea->height() / 2));
  }
  static bool Near(QPoint a, QPoint b) { return (a - b).manhattanLength() <= 1; }
};

TEST_F(AutoPointer, TheCutForDealShowsTheTableAndMovesThePointerToTheLabelAndOff) {
  Options.NewGameDealCut = -1;
  Options.AutoStart = -1;
  form->Table->hide();
  QTimer clicker;
  QPoint whenAsked, labelWhenAsked;
  int clicks = 0, ticks = 0;
  bool tableShownWhenAsked = false;
  QObject::connect(&clicker, &QTimer::timeout, [&] {
    if (++ticks > 1000) {
      App.ShuttingDown = true;
      return;
    }
    const bool asked = Game.CutForDealState == 1 || Game.CutForDealState == 3;
    if (!asked || !Layout.AwaitingStart || !form->picStatusBar->isEnabled()) return;
    whenAsked = QCursor::pos();
    labelWhenAsked = StartLabel();
    tableShownWhenAsked = form->Table->isVisible();
    if (ClickStatus(998) || ClickStatus(995)) ++clicks;
  });
  clicker.start(10);
  NewDeal();
  clicker.stop();
  ASSERT_GE(clicks, 1);
  EXPECT_FALSE(App.ShuttingDown);
  EXPECT_TRUE(tableShownWhenAsked) << "a hidden table is shown for the cut";
  EXPECT_TRUE(Near(whenAsked, labelWhenAsked)) << "on the Cut label while the player is asked";
  EXPECT_TRUE(Near(QCursor::pos(), AboveStartLabel())) << "off the label once he has cut";
  EXPECT_TRUE(form->picStatusBar->isEnabled()) << "the bar takes clicks again in the round";
  EXPECT_EQ(Game.CutForDealState, 0);
}

// The pointer is put in the middle of the start label as the bar draws it,
// however many buttons the row it covers holds (the claim buttons on the
// bar or in their box), not beside its edge where a click is lost.
TEST_F(AutoPointer, TheStartLabelTakesThePointerToItsMiddle) {
  for (const bool onTheBar : {false, true}) {
    SCOPED_TRACE(onTheBar ? "claim buttons on the bar" : "claim buttons in their box");
    Options.NoScoreBar = onTheBar ? 0 : -1;
    SetButtonPositions();
    RedrawStatusBar(true);
    Game.NewGamePending = true;
    Layout.StartGreeted = false;
    QCursor::setPos(3, 3);
    ShowStartButton(true);
    QTest::qWait(1);
    const QRect drawn = DrawnLabel(platform::Colour(platform::Colour16::LightGreen));
    ASSERT_FALSE(drawn.isEmpty()) << "the Deal label is drawn";
    const QPoint on = form->picStatusBar->mapFromGlobal(QCursor::pos());
    EXPECT_TRUE(drawn.adjusted(3, 2, -3, -2).contains(on)) << "well inside the label";
    EXPECT_LE((on - drawn.center()).manhattanLength(), 2) << "at its middle";
    EXPECT_EQ(WhereMouseOnStatus(on.x(), on.y()), 998) << "where a click starts the round";
    Layout.AwaitingStart = false;
  }
}

TEST_F(AutoPointer, TheStartLabelLeavesThePointerAboveIt) {
  Game.NewGamePending = true;
  ShowStartButton(false);
  ASSERT_TRUE(Layout.AwaitingStart);
  ASSERT_TRUE(ClickStatus(998));
  QTest::qWait(1);
  EXPECT_GE(Game.RoundPhase, kPhaseThrow) << "the deal ran";
  EXPECT_FALSE(Layout.AwaitingStart);
  EXPECT_TRUE(Near(QCursor::pos(), AboveStartLabel()));
}

TEST_F(AutoPointer, AfterTheDealThePointerWaitsBeforeTheHand) {
  // Whoever starts the round, the pointer ends at the hand for the player's first move.
  for (SideCode starter : {kPlayerSide, kOpponentSide}) {
    SCOPED_TRACE(starter == kPlayerSide ? "the player starts" : "the computer starts");
    Options.AutoMouse = -1;
    Game.GameNumber = 1;
    Game.RoundNumber = 1;
    Game.GameStarter = starter;
    StackDeal({Card(1, 1), Card(2, 1), Card(1, 2), Card(2, 2), Card(1, 13), Card(2, 13)},
              {Card(1, 3), Card(2, 3), Card(1, 4), Card(2, 4), Card(1, 5), Card(2, 5)});
    QCursor::setPos(3, 3);
    ASSERT_TRUE(DealAtTheStartLabel());
    QTest::qWait(1);
    ASSERT_EQ(Game.PlayStatus, kStatusPlayerThrows);
    EXPECT_EQ(Game.PlayerCribCount, 0);
    EXPECT_EQ(Game.OpponentCribCount > 0, starter == kOpponentSide) << "the computer throws first when it starts";
    EXPECT_TRUE(Near(QCursor::pos(), BeforeTheHand()));
  }
}

TEST_F(AutoPointer, APromptOnTheStatusBarGoesWhenThePlayerIsAskedAgain) {
  Options.NoErrorDialogs = -1;
  for (PlayStatusCode status : {kStatusPlayerThrows, kStatusPlayerActs}) {
    SCOPED_TRACE(status);
    status == kStatusPlayerThrows ? Throwing() : Playing({});
    SetPlayStatus(kStatusOpponentActs);
    ErrorMessage(kPromptWaitYourTurn);
    ASSERT_EQ(Layout.StatusOverride, "Wait for your turn.");
    // The opponent has moved: the player is asked again, and the same
    // prompt, should it come again, is a new one that rings the bell.
    SetPlayStatus(status);
    EXPECT_TRUE(Layout.StatusOverride.isEmpty());
    EXPECT_EQ(App.LastPromptCode, 0);
  }
}

TEST_F(AutoPointer, ANewDealStartsTheSummariesAndTheSpokenCountAfresh) {
  // The last round: the player pegged a fifteen at the third card and was
  // counting his hand when the round was dealt again.
  Game.RoundPhase = kPhasePlay;
  Game.PlayedCount = 3;
  // Both hands hold cards: no point for the last card goes with the fifteen.
  auto pegFifteen = [] {
    Game.PlayerLiveCards = Game.OpponentLiveCards = 2;
    ScoreItem& item = Scoring.PegScenario[++Scoring.PegScenarioCount];
    item = ScoreItem{};
    item.Side = kPlayerSide;
    item.Kind = kScoreFifteen;
    item.NumCards = 2;
    item.Card(1) = Card(1, 5);
    item.Card(2) = Card(2, 10);
    item.Points = 2;
    Scoring.PegScores[kScoreFifteen] = 2;
    PegPlayerPoints();
  };
  pegFifteen();
  ASSERT_EQ(Scoring.PlayerRecentScore, "3:F2");
  Game.RoundPhase = kPhaseShow;
  SpokenScore(kPlayerSide, kTurnPlayerHand, kScoreFifteen, Card(1, 5), 2);

  StackDeal({Card(1, 1), Card(2, 1), Card(1, 2), Card(2, 2), Card(1, 13), Card(2, 13)},
            {Card(1, 3), Card(2, 3), Card(1, 4), Card(2, 4), Card(1, 5), Card(2, 5)});
  ASSERT_TRUE(DealAtTheStartLabel());
  Game.RoundPhase = kPhaseShow;
  EXPECT_EQ(SpokenScore(kPlayerSide, kTurnPlayerHand, kScoreFifteen, Card(1, 5), 2), "Fifteen 2,")
      << "the new round's count starts afresh";
  Game.RoundPhase = kPhasePlay;
  Game.PlayedCount = 3;
  pegFifteen();
  EXPECT_EQ(Scoring.PlayerRecentScore, "3:F2") << "not added to the last round's";
}

// The points details asked for in the play with a click on the scoresheet:
// the box takes the pointer to its OK, and once it is answered the pointer
// goes back before the hand, where the player goes on, as after every box.
TEST_F(AutoPointer, AfterThePointsDetailsThePointerGoesBackToTheHand) {
  Options.AutoMouse = -1;
  Options.AutoDialog = -1;
  Hand({Card(1, 5), Card(2, 9), Card(3, 12), Card(4, 1)});
  Playing({Card(2, 3)});
  form->activateWindow();
  SetMessageResponder({});
  QPoint ok;
  int tries = 0;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    Dialog* box = CurrentDialog();
    if (box && box->isVisible() && Audio.ButtonWordsActive) {
      answer.stop();
      ok = box->Command1[0]->mapToGlobal(box->Command1[0]->rect().center());
      EXPECT_TRUE(Near(QCursor::pos(), ok)) << "the box puts the pointer on OK";
      QTest::mouseClick(box->Command1[0], Qt::LeftButton);
    } else if (++tries > 5000) {
      answer.stop();
      CloseMessageBox();
    }
  });
  answer.start(1);
  QTest::mouseClick(form->picScoresheet, Qt::LeftButton, {}, QPoint(10, 10));
  answer.stop();
  ASSERT_FALSE(ok.isNull()) << "the box came up";
  EXPECT_TRUE(Near(QCursor::pos(), BeforeTheHand()));
  EXPECT_FALSE(Game.ResultsWindowOpen);
}

}  // namespace
