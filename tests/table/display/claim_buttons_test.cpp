/*
 * Checks the row of claim buttons used in the play and the show against the game state they are
 * drawn from. The fixture lays out a table in the play phase. A test then builds a count with
 * Pile, sets flags in the shared Game, Scoring and Options objects, and calls Refresh or
 * SetScoreButtons before it reads the buttons' captions, colours, enabled states and places.
 * Setting a flag alone changes no button, so each new state needs its own refresh. The later tests
 * cover the placing of the box, the nested lock that holds the buttons, and the change from one
 * round to the next.
 */
#include "table/display/claim_buttons.h"

#include <QImage>
#include <QPushButton>
#include <algorithm>

#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/round_flow.h"
#include "rules/scoring/scoring_state.h"
#include "table/display/display_state.h"
#include "table/display/status_bar.h"
#include "table/display/status_pointer.h"
#include "tests/table/display/table_scene.h"

namespace {

// The tens hold the card's place in the pack and the last digit holds the tag: suit 2, rank 10,
// tag 1 gives 10 * (13 + 10) + 1 = 231.
CardCode Card(int suit, int rank, int tag) { return CardCode(10 * (13 * (suit - 1) + rank) + tag); }

// Starts every test in the play phase with no new game pending. The pile is not laid here, so a
// test whose buttons depend on the count calls Pile first.
class ClaimButtonTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    Lay(800, 572);
    Game.NewGamePending = false;
    Game.RoundPhase = kPhasePlay;
    // Both sides need live cards here: with PlayerLiveCards at 0 the Go button would read "Pass"
    // whatever the opponent had done.
    Game.PlayerLiveCards = 3;
    Game.OpponentLiveCards = 3;
  }
  // The pile of the present count, its cards alternating from the opponent.
  void Pile(std::initializer_list<int> ranks) {
    // The pile is filled from index 1, and CountStart = 1 makes all of it belong to the present
    // count. Sides alternate 1, 2, 1, so a pile of odd length ends with the opponent's card and
    // one of even length with the player's. Slots above PlayedCount keep their old cards, and no
    // running total is stored here.
    Game.PlayedCount = 0;
    Game.CountStart = 1;
    int side = 1;
    for (int rank : ranks) {
      ++Game.PlayedCount;
      Game.PlayedPile[Game.PlayedCount] = Card(1 + Game.PlayedCount % 4, rank, side);
      side = 3 - side;
    }
  }
  // The index names the claim, not the place in the row: 0 is Muggins, 1 the total (15, 25 or 31),
  // 2 the pair, 3 the sequence, and 4 Go, which also reads "Pass" or "Done".
  QPushButton* Button(int index) { return form->cmdScore[index]; }
  void Refresh() { RefreshPegButtons(); }
};

// One row of the table below: the phase, four option flags and the number of buttons expected. The
// rows are filled by position, so the order of the fields matters.
struct CountCase {
  int phase;
  bool playFlush, playMuggins, suppressMakeDialogs, autoPegPlay;
  int count;
};

TEST_F(ClaimButtonTest, HowManyButtonsTheBoxShows) {
  const CountCase cases[] = {
      {kPhaseThrow, false, false, false, false, 0},  // nothing to declare before the play
      {kPhasePlay, false, false, false, false, 4},   // 15, Pair, Seq., Go
      {kPhasePlay, true, false, false, false, 5},    // and Flush
      {kPhasePlay, false, true, false, false, 5},    // and Muggins
      {kPhasePlay, true, true, false, false, 6},
      {kPhaseShow, false, false, false, false, 5},  // the show always has Flush
      {kPhaseShow, false, false, true, false, 6},   // muggins in the show
      {kPhasePlay, false, false, false, true, 1},   // pegged automatically: Go alone
      {kPhasePlay, false, true, false, true, 2},
  };
  for (const CountCase& c : cases) {
    Game.RoundPhase = short(c.phase);
    // Options are numeric flags with -1 for on and 0 for off. All four are written for each row,
    // so nothing carries over from the row before.
    Options.PlayFlush = c.playFlush ? -1 : 0;
    Options.PlayMuggins = c.playMuggins ? -1 : 0;
    Options.SuppressMakeDialogs = c.suppressMakeDialogs ? -1 : 0;
    Options.AutoPegPlay = c.autoPegPlay ? -1 : 0;
    EXPECT_EQ(ClaimButtonCount(), c.count)
        << c.phase << c.playFlush << c.playMuggins << c.suppressMakeDialogs << c.autoPegPlay;
  }
}

// The ranks of a count, the two settings that change the caption, and the caption expected on the
// total button.
struct FifteenCase {
  std::initializer_list<int> pile;
  bool twentyFive, muggins;
  const char* caption;
};

TEST_F(ClaimButtonTest, TheFifteenButtonReadsTheCountToClaim) {
  const FifteenCase cases[] = {
      {{10, 4}, false, false, "15"},                                      // count 14
      {{10, 4}, true, false, "15/25"},    {{10, 5}, false, false, "31"},  // count 15
      {{10, 5}, true, false, "25"},       {{10, 5}, false, true, "15"},   // a muggins call on the fifteen just made
      {{10, 5}, true, true, "15/25"},     {{10, 5, 6}, true, false, "25/31"},  // count 21
      {{10, 5, 6, 4}, true, false, "31"},                                      // count 25
  };
  for (const FifteenCase& c : cases) {
    // The caption names the totals still ahead. Ranks 10, 5 and 6 make 21, so 15 is past and
    // "25/31" remains; at 25 only "31" is left. An open muggins call also looks back at the total
    // just made, which is why 10 and 5 read "15" with the call open and "31" without it.
    Pile(c.pile);
    Options.TwentyFive = c.twentyFive ? -1 : 0;
    Scoring.ClaimingMuggins = c.muggins;
    Refresh();
    EXPECT_EQ(Button(1)->text(), c.caption) << c.twentyFive << c.muggins;
  }
}

TEST_F(ClaimButtonTest, TheGoButtonsCaption) {
  Pile({10});
  Refresh();
  EXPECT_EQ(Button(4)->text(), "\"Go\"");
  EXPECT_TRUE(Button(4)->isEnabled());
  Game.OpponentSaidGo = true;
  Refresh();
  EXPECT_EQ(Button(4)->text(), "Pass") << "the opponent has said go";
  // OpponentSaidGo is still true here, so this shows that a restarting count outranks it in the
  // choice of caption.
  Game.CountRestarting = true;
  Refresh();
  EXPECT_EQ(Button(4)->text(), "\"Go\"") << "while a count ends";
  Game.CountRestarting = Game.OpponentSaidGo = false;
  Game.PlayerLiveCards = 0;
  Refresh();
  EXPECT_EQ(Button(4)->text(), "Pass") << "no card left";
  Game.RoundPhase = kPhaseShow;
  Refresh();
  EXPECT_EQ(Button(4)->text(), "Done");
  EXPECT_TRUE(Button(4)->isEnabled());
  Scoring.ClaimingMuggins = true;
  Refresh();
  EXPECT_FALSE(Button(4)->isEnabled()) << "not while a muggins call is open";
}

TEST_F(ClaimButtonTest, ASetClaimIsGreenAndHoldsTheGoButton) {
  Pile({10, 5});
  // A set claim has two effects: its own button turns green, and Go is disabled until a refresh
  // finds the claim gone.
  Scoring.PegTotalSet = true;
  Refresh();
  EXPECT_EQ(Button(1)->palette().color(QPalette::Button), QColor(0, 255, 0));
  EXPECT_FALSE(Button(4)->isEnabled());
  Scoring.PegTotalSet = false;
  Refresh();
  EXPECT_NE(Button(1)->palette().color(QPalette::Button), QColor(0, 255, 0));
  EXPECT_TRUE(Button(4)->isEnabled()) << "the first refresh after the claim enables Go again";
}

// The bar's clear button, pressed while cards are marked for a muggins
// claim, lets every set claim go: the box's buttons lose their green, the
// pair button on both its faces.
TEST_F(ClaimButtonTest, ClearingTheMarksOfAClaimLetsTheSetButtonsGo) {
  Options.PlayMuggins = -1;
  Pile({10, 9, 8});
  Scoring.PegTotalSet = Scoring.PegPairSet = Scoring.PegSeqSet = true;
  Refresh();
  const QColor green(0, 255, 0);
  for (int index : {1, 2, 3}) ASSERT_EQ(Button(index)->palette().color(QPalette::Button), green) << index;
  Scoring.ClaimingMuggins = true;
  Scoring.DiscardHilites[3] = true;
  Scoring.DiscardHiliteCount = 1;
  // Two whole buttons with their 2 pixel gaps are skipped, then 2 pixels more, so the click lands
  // just inside the third button of the status bar. Press and release use the same point.
  const double x = Layout.ButtonRowLeft + 2 * (Layout.ButtonSize + 2) + 2;
  StatusBarMouseDown(1, 0, x, 5);
  StatusBarMouseUp(1, 0, x, 5);
  EXPECT_FALSE(Scoring.PegTotalSet || Scoring.PegPairSet || Scoring.PegSeqSet);
  for (int index : {1, 2, 3, 5}) EXPECT_NE(Button(index)->palette().color(QPalette::Button), green) << index;
}

TEST_F(ClaimButtonTest, TheButtonsFollowTheCardsOfTheCount) {
  Pile({10});
  Refresh();
  EXPECT_TRUE(Button(1)->isEnabled());
  EXPECT_TRUE(Button(2)->isEnabled()) << "a pair needs a card to pair with";
  EXPECT_FALSE(Button(3)->isEnabled()) << "a sequence needs more than one card";
  Pile({10, 9});
  Refresh();
  EXPECT_TRUE(Button(3)->isEnabled());
  Options.AutoPegPlay = -1;
  Refresh();
  EXPECT_EQ(Button(1)->text(), "AutoPeg");
  EXPECT_TRUE(Button(1)->isHidden());
  EXPECT_FALSE(Button(1)->isEnabled());
}

TEST_F(ClaimButtonTest, TheMugginsButtonCallsWhenTheCountAllows) {
  Options.PlayMuggins = -1;
  Pile({10});
  Refresh();
  EXPECT_EQ(Button(0)->text(), "\"Muggins\"");
  EXPECT_FALSE(Button(0)->isEnabled()) << "one card of the count gives nothing to call";
  // Two cards end with side 2, the player, so there is nothing of the opponent's to call. The
  // third card below is the opponent's and enables the button.
  Pile({10, 5});
  Refresh();
  EXPECT_FALSE(Button(0)->isEnabled()) << "the newest card is the player's own";
  Pile({10, 5, 6});
  Refresh();
  EXPECT_TRUE(Button(0)->isEnabled());
  Scoring.ClaimingMuggins = true;
  Refresh();
  EXPECT_EQ(Button(0)->text(), "Muggins");
  EXPECT_EQ(Button(0)->palette().color(QPalette::Button), QColor(0, 255, 0));
}

// While a muggins claim is open and cards are marked, "Muggins" stays green
// and can be pressed to end the claim; held by the computer's turn it cannot
// be pressed, and its caption is still dark enough to read.
TEST_F(ClaimButtonTest, TheDisabledMugginsButtonOfAnOpenClaimIsReadable) {
  Options.PlayMuggins = -1;
  Pile({10, 5, 6});
  Scoring.ClaimingMuggins = true;
  Scoring.DiscardHiliteCount = 1;
  Refresh();
  QPushButton* muggins = Button(0);
  ASSERT_EQ(muggins->text(), "Muggins");
  EXPECT_TRUE(muggins->isEnabled()) << "the open claim can be ended, marks and all";
  // The computer's turn holds the buttons disabled.
  muggins->setEnabled(false);
  // With the lock count above 0 a refresh leaves the button disabled. Without it the refresh would
  // enable the button again, since an open claim with a marked card can be ended.
  Game.ScoreButtonsLocked = 1;
  Refresh();
  // Released before the assertions, because a failed ASSERT leaves the test at once and would skip
  // this line.
  Game.ScoreButtonsLocked = 0;
  ASSERT_EQ(muggins->text(), "Muggins");
  ASSERT_FALSE(muggins->isEnabled());
  const QImage shot = muggins->grab().toImage();
  int darkest = 255;
  // Only the middle half of the button is sampled each way, which keeps the dark frame out. Plain
  // green (0, 255, 0) has a qGray of 127, so the limit of 110 cannot be met by the background
  // alone; some pixel of the caption has to be darker.
  for (int y = shot.height() / 4; y < shot.height() * 3 / 4; ++y)
    for (int x = shot.width() / 4; x < shot.width() * 3 / 4; ++x) darkest = std::min(darkest, qGray(shot.pixel(x, y)));
  EXPECT_LT(darkest, 110) << "the caption stands out from the green";
  Scoring.DiscardHiliteCount = 0;
}

TEST_F(ClaimButtonTest, TheRowSitsAtTheTablesFootAndHidesWithoutButtons) {
  Pile({10});
  SetScoreButtons(true);
  platform::PictureBox* box = form->picScoreButts;
  // The play without Flush or Muggins shows four buttons: 4 * 58 + 4 = 236 pixels, centred under
  // the table.
  EXPECT_EQ(box->width(), 4 * 58 + 4);
  EXPECT_EQ(box->y(), form->Table->y() + form->Table->height() - 27 - 2);
  EXPECT_EQ(box->x(), form->Table->x() + (form->Table->width() - box->width()) / 2);
  const QRect go = Button(4)->geometry();
  EXPECT_TRUE(box->rect().contains(go)) << "Go is the last of the row";
  // The throw has no buttons to show, so the box is moved below the client area.
  Game.RoundPhase = kPhaseThrow;
  SetScoreButtons(true);
  EXPECT_GT(box->y(), form->Client->height()) << "a box narrower than a button stays out of sight";
}

TEST_F(ClaimButtonTest, InTheRightColumnGoAndMugginsCanBeReachedWhilePeggingIsAutomatic) {
  Options.RightScoreBar = -1;
  Options.PlayMuggins = -1;
  Options.AutoPegPlay = -1;
  Pile({10, 5, 6});
  SetScoreButtons(true);
  platform::PictureBox* box = form->picScoreButts;
  EXPECT_LT(box->y(), form->height()) << "the box is brought into view";
  EXPECT_EQ(box->x(), form->picScoresheet->x());
  // With automatic pegging and the muggins rule on, these two are the whole set.
  for (int index : {0, 4}) {
    const QRect button = Button(index)->geometry();
    EXPECT_TRUE(box->rect().contains(button.center())) << index;
    EXPECT_LE(button.width(), box->width()) << index;
  }
  EXPECT_NE(Button(0)->y(), Button(4)->y()) << "Muggins above Go";
}

TEST_F(ClaimButtonTest, TheRightColumnNamesMugginsShortWhenNarrow) {
  Options.RightScoreBar = -1;
  Options.PlayMuggins = -1;
  Pile({10, 5, 6});
  Lay(640, 480);  // the scoresheet's column is narrower than 106 pixels
  SetScoreButtons(true);
  EXPECT_LT(Button(0)->width(), 55);
  EXPECT_EQ(Button(0)->text(), "\"Mug.\"");
}

TEST_F(ClaimButtonTest, WhileTheOpponentsTurnHoldsTheLockAChangeWaits) {
  Pile({10});
  Refresh();
  ASSERT_TRUE(Button(4)->isEnabled());
  DisableScoreButs();
  EXPECT_FALSE(Button(4)->isEnabled());
  Scoring.ClaimingMuggins = true;  // asks for Go disabled
  Refresh();
  Scoring.ClaimingMuggins = false;
  Pile({10, 9});
  // The lock is a count: it goes 1, 2, 1 and back to 0 through the calls of this test. A refresh
  // under the lock records the state asked for without showing it, and the last record wins. Go,
  // first asked to be disabled, therefore comes out enabled after the second refresh.
  DisableScoreButs();
  EnableScoreButs();
  EXPECT_FALSE(Button(3)->isEnabled()) << "still locked by the outer lock";
  Refresh();
  EnableScoreButs();
  EXPECT_TRUE(Button(3)->isEnabled()) << "the state asked for during the lock";
  EXPECT_TRUE(Button(4)->isEnabled());
  EXPECT_EQ(Game.ScoreButtonsLocked, 0);
}

TEST_F(ClaimButtonTest, ANewDealTakesTheShowsButtonsOffTheTable) {
  Game.RoundPhase = kPhaseShow;
  form->picScoreButts->show();
  SetScoreButtons(true);
  Game.RoundPhase = kPhaseThrow;  // the starter stays where it is: no flight in this table
  Options.AutoStart = -1;         // no wait at the Deal button
  NewDeal();
  EXPECT_TRUE(form->picScoreButts->isHidden());

  // The play then lays out its own four buttons: no Flush without the rule.
  Options.PlayFlush = 0;
  Game.RoundPhase = kPhasePlay;
  Pile({5});
  SetScoreButtons(false);
  form->picScoreButts->show();
  QStringList shown;
  // Buttons out of use may be hidden or stand at a negative x, so both are tested. isHidden reads
  // the widget's own flag and works although the window is not on the screen.
  for (int k = 0; k <= 5; ++k)
    if (Button(k)->x() >= 0 && !Button(k)->isHidden()) shown << Button(k)->text();
  EXPECT_EQ(shown.size(), 4) << shown.join(" ").toStdString();
  EXPECT_FALSE(shown.contains("Flush"));
}

}  // namespace
