/*
 * Checks which wording and which stored code the status line gets for a requested code. The tests
 * put the shared state (Game, Options, Scoring, Online) into a situation, call ShowStatusDisplay,
 * and then read Layout.StatusText and Layout.StatusCode, or a pixel of the bar where the question
 * is whether the field was drawn. The wording depends on that state as well as on the code, so the
 * state has to be set before the call. A further test follows the drawing options that a stopping
 * automatic run overrides, through a save, the run's end and a reload.
 */
#include <functional>

#include "foundation/app/rule_prompts.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/preferences_io.h"
#include "online/online_state.h"
#include "platform/desktop/picture_box.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/scoring/autoplay.h"
#include "rules/scoring/commentary_track.h"
#include "rules/scoring/declarations.h"
#include "rules/scoring/descriptions.h"
#include "rules/scoring/muggins.h"
#include "rules/scoring/scoring_state.h"
#include "table/display/display_state.h"
#include "table/display/status_bar.h"
#include "tests/table/display/table_scene.h"

namespace {

// Starts each test with a laid-out bar, a game in progress in round 1 and an empty status line.
// NewGamePending has to be false because the turn texts of the automatic modes come out empty
// while it is true.
class StatusTextTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    Lay(800, 572);
    Game.NewGamePending = false;
    Game.RoundNumber = 1;
    Layout.StatusText.clear();
  }
  // The round in which the player leads, so the opponent deals (and the reverse).
  int RoundWherePlayerLeads(bool leads) const {
    // Searches by asking WhoStartsRound, so the tests don't fix which round belongs to which
    // dealer. The side that leads is not the dealer: passing true gives a round the opponent
    // deals, passing false one the player deals.
    for (int r = 1; r <= 4; ++r)
      if ((WhoStartsRound(r) == kPlayerSide) == leads) return r;
    return 1;
  }
};

// The play at a count of 25 (king, ten, five) with one card of this rank in the player's hand.
void PlayAt25Holding(int rank) {
  // The king counts ten, so the pile makes 10 + 10 + 5 = 25 and leaves room for 6 before 31. A
  // rank of 5 or 6 therefore fits (30, 31), while 9 and 13 do not (34, 35).
  Game.RoundPhase = kPhasePlay;
  const int pile[] = {13, 10, 5};
  // Pile and hand are filled from index 1. The codes come out as 261, 232 and 181, the last digit
  // alternating between 1 and 2.
  for (int k = 0; k < 3; ++k) Game.PlayedPile[k + 1] = CardCode(10 * (13 + pile[k]) + (k % 2 == 0 ? 1 : 2));
  Game.PlayedCount = 3;
  Game.CountStart = 1;
  Game.PlayerHandCount = 4;
  for (int k = 1; k <= 4; ++k) Game.PlayerHand[k] = kEmptySlot;
  // The base of 26 instead of the pile's 13 keeps the held card distinct even when its rank
  // already lies in the pile: rank 5 gives 310 here against 181 there. The other three slots stay
  // empty, which agrees with the single live card.
  Game.PlayerHand[2] = CardCode(10 * (26 + rank));
  Game.PlayerLiveCards = 1;
}

TEST_F(StatusTextTest, EveryStageOfPlayHasItsText) {
  struct Case {
    const char* what;
    std::function<void()> situation;
    int code;
    const char* text;
  };
  // The names tell who deals, the argument tells who leads, hence the apparent reversal. Both are
  // worked out before the table because its lambdas capture them by reference.
  const int opponentDeals = RoundWherePlayerLeads(true), playerDeals = RoundWherePlayerLeads(false);
  const Case cases[] = {
      {"setting up", [] {}, 1, "Setting up game..."},
      {"shuffling", [] {}, 2, "Shuffling..."},
      {"cut for deal", [] {}, 21, "Cutting for deal..."},
      {"dealing", [] {}, 3, "Dealing..."},
      {"online deal, this side deals", [&] { Game.RoundNumber = short(playerDeals); }, 39, "Waiting for OK to deal..."},
      {"online deal, the peer deals", [&] { Game.RoundNumber = short(opponentDeals); }, 39, "Waiting for deal..."},
      {"declare", [] {}, 4, "Declare your points."},
      {"play", [] {}, 5, "Play a card."},
      {"play after a go", [] { Game.OpponentSaidGo = true; }, 5, "\"Go\".  Play a card."},
      {"muggins in the play", [] { Scoring.ClaimingMuggins = true; }, 5, "Muggins: Select combination."},
      {"play, a card fits", [] { PlayAt25Holding(5); }, 5, "Play a card."},
      {"play, no card fits", [] { PlayAt25Holding(13); }, 5, "No card fits: click \"Go\"."},
      {"play after a go, a card fits",
       [] {
         // 25 + 6 is exactly 31, the highest count allowed, so this is the boundary at which a
         // card still fits.
         PlayAt25Holding(6);
         Game.OpponentSaidGo = true;
       },
       5, "\"Go\".  Play a card."},
      {"play after a go, no card fits",
       [] {
         // 25 + 9 = 34 is over the limit. After the opponent's go the advice names Pass, where
         // without it the text says to click "Go".
         PlayAt25Holding(9);
         Game.OpponentSaidGo = true;
       },
       5, "\"Go\".  No card fits: click Pass."},
      {"first throw, opponent deals", [&] { Game.RoundNumber = short(opponentDeals); }, 51,
       "Select cards for opponent's crib."},
      {"first throw, player deals", [&] { Game.RoundNumber = short(playerDeals); }, 51, "Select cards for your crib."},
      {"second card",
       [&] {
         Game.RoundNumber = short(opponentDeals);
         Game.PlayerCribCount = 1;
       },
       52, "Select a second card for opponent's crib."},
      {"one card to the crib",
       [&] {
         // With DealCrib on, code 52 asks for "a card" instead of "a second card".
         Game.RoundNumber = short(playerDeals);
         Options.DealCrib = -1;
       },
       52, "Select a card for your crib."},
      {"declare the hand", [] {}, 53, "Declare your points."},
      {"declare the crib", [] {}, 54, "Declare the crib points."},
      {"after a claim in the player's crib",
       [] {
         // Code 4 asks for the hand's points by default; ShowingCrib turns the same code to the
         // crib.
         Game.RoundPhase = kPhaseShow;
         Game.ShowingCrib = kPlayerSide;
       },
       4, "Declare the crib points."},
      {"a crib selection undone",
       [] {
         Game.RoundPhase = kPhaseShow;
         Game.ShowingCrib = kPlayerSide;
       },
       53, "Declare the crib points."},
      {"after a claim in the player's hand", [] { Game.RoundPhase = kPhaseShow; }, 4, "Declare your points."},
      {"muggins button", [] { Scoring.ClaimingMuggins = true; }, 9, "Muggins: Click a score button."},
      {"show selection", [] { Game.RoundPhase = kPhaseShow; }, 9, "Select more or score."},
      {"pile marked, last card",
       [] {
         // Only the number of live cards differs from the next case: 1 gives "the card", 3 gives
         // "a card".
         Scoring.DiscardHiliteCount = 2;
         Game.PlayerLiveCards = 1;
       },
       9, "Play the card to score."},
      {"pile marked",
       [] {
         Scoring.DiscardHiliteCount = 2;
         Game.PlayerLiveCards = 3;
       },
       9, "Play a card to score."},
      {"hand marked", [] { Game.PlayerSelectedCount = 1; }, 9, "Select discards."},
      {"nothing marked", [] {}, 9, "Play a card."},
      {"computer thinks", [] {}, 10, "Opponent is thinking..."},
      {"peer thinks", [] { Online.OnlineGame = true; }, 10, "Waiting for online opponent..."},
      {"confirmation", [] {}, 101, "Awaiting confirmation..."},
      {"round end", [] {}, 11, "End of round."},
      {"game end", [] {}, 12, "End of game."},
      {"ready", [] {}, 13, "Ready to start."},
      {"autoplay end", [] {}, 15, "End of AutoPlay."},
      {"start button", [] {}, 16, "  <--- Press button to start"},
      {"the opponent's crib throw", [] {}, 42, ""},
      {"an automatic code outside the automatic modes", [] {}, 901, ""},
      {"no code", [] {}, 0, ""},
  };
  for (const Case& c : cases) {
    // Keeps one situation from leaking into the next. It also undoes what SetUp stored, so the
    // pending flag and the round are set again, and before the situation runs, since some
    // situations choose their own round.
    ResetAllState();
    Game.NewGamePending = false;
    Game.RoundNumber = 1;
    c.situation();
    ShowStatusDisplay(c.code);
    EXPECT_EQ(Layout.StatusText, QString(c.text)) << c.what;
    // An empty text is stored as code 0 whatever was asked for: 42 and 901 both end as 0 here.
    EXPECT_EQ(Layout.StatusCode, *c.text ? c.code : 0) << c.what;
  }
}

// Turn texts are stored under 901 for the player and 902 for the opponent, whatever play code
// asked for them: code 9 on the opponent's turn is kept as 902. Texts for stopping, dealing,
// starting, pausing and the end keep their own code. When the tutorial and AutoPlay flags are both
// set, the tutorial gives the name.
TEST_F(StatusTextTest, TheAutomaticModesNameTheModeAndWhoseTurnItIs) {
  struct Case {
    bool tutorial, autoPlay, newGame;
    SideCode turn;
    int code;
    const char* text;
    int storedAs;
  } cases[] = {
      {false, false, false, kPlayerSide, 5, "AutoStep: Player's Turn", 901},
      {false, true, false, kOpponentSide, 9, "AutoPlay: Opponent's Turn", 902},
      {true, true, false, kPlayerSide, 1, "Tutorial: Stopped", 1},
      {false, true, false, kPlayerSide, 3, "AutoPlay: Dealing...", 3},
      {false, false, false, kPlayerSide, 1001, "AutoStep: Starting...", 1001},
      {false, false, false, kOpponentSide, 1002, "AutoStep Paused: (Opponent's Turn)", 1002},
      {false, true, true, kPlayerSide, 5, "", 0},
      {false, true, false, kPlayerSide, 15, "End of AutoPlay.", 15},
  };
  for (const Case& c : cases) {
    // Every input the table varies is assigned on each pass, so no reset is needed between cases.
    Scoring.AutoPlayActive = true;
    Scoring.TutorialMode = c.tutorial;
    Scoring.AutoPlayMode = c.autoPlay;
    Game.NewGamePending = c.newGame;
    Game.WhoseTurn = c.turn;
    ShowStatusDisplay(c.code);
    EXPECT_EQ(Layout.StatusText, QString(c.text)) << c.code;
    EXPECT_EQ(Layout.StatusCode, c.storedAs) << c.code;
  }
}

TEST_F(StatusTextTest, NoStatusEmptiesTheLineButTheModesAndTheStartReminder) {
  Options.NoStatus = -1;
  ShowStatusDisplay(kLinePlayACard);
  EXPECT_EQ(Layout.StatusText, "");
  ShowStatusDisplay(kLinePressToStart);
  EXPECT_EQ(Layout.StatusText, "  <--- Press button to start");
  Scoring.AutoPlayActive = true;
  Game.WhoseTurn = kPlayerSide;
  ShowStatusDisplay(kLinePlayACard);
  EXPECT_EQ(Layout.StatusText, "AutoStep: Player's Turn") << "NoStatus leaves the mode texts alone";
  // NoStatus is still on here, so the mode text, which survived that option alone, disappears once
  // StatusScores joins it. The start reminder outlasts both.
  Options.StatusScores = -1;
  ShowStatusDisplay(kLinePlayACard);
  EXPECT_EQ(Layout.StatusText, "") << "StatusScores hides them too";
  ShowStatusDisplay(kLinePressToStart);
  EXPECT_EQ(Layout.StatusText, "  <--- Press button to start");
}

TEST_F(StatusTextTest, TheLineComesBackAfterAnErrorPromptWithTheTurnOfThatMoment) {
  Options.NoErrorDialogs = -1;  // the prompt stands in the status field
  ShowStatusDisplay(kLinePlayACard);
  ErrorMessage(1);
  // Without a prompt standing in the field, the checks after ErrorMessage(0) would prove nothing
  // about the way back.
  ASSERT_FALSE(Layout.StatusOverride.isEmpty());
  ErrorMessage(0);
  EXPECT_TRUE(Layout.StatusOverride.isEmpty());
  EXPECT_EQ(Layout.StatusText, "Play a card.");
  EXPECT_EQ(Layout.StatusCode, 5);

  // AutoStep stores its turn texts as 901/902; the turn is read again on the way back.
  Scoring.AutoPlayActive = true;
  Game.WhoseTurn = kPlayerSide;
  ShowStatusDisplay(kLinePlayACard);
  ASSERT_EQ(Layout.StatusCode, 901);
  ErrorMessage(1);
  // The turn changes while the prompt is up. Putting back the stored text would show the player's
  // turn; the expected 902 shows that the line is composed afresh.
  Game.WhoseTurn = kOpponentSide;
  ErrorMessage(0);
  EXPECT_EQ(Layout.StatusText, "AutoStep: Opponent's Turn");
  EXPECT_EQ(Layout.StatusCode, 902);
}

TEST_F(StatusTextTest, TheSameTextIsDrawnAgainOnlyOverAPrompt) {
  ShowStatusDisplay(kLineOpponentThinking);
  // Red serves as a marker: if the sampled pixel inside the field is still red after a call, the
  // field was not painted. The call before the fill is what makes the next one a repeat.
  form->picStatusBar->Surface().fill(Qt::red);
  ShowStatusDisplay(kLineOpponentThinking);
  EXPECT_EQ(form->picStatusBar->Surface().pixel(Layout.StatusFieldLeft + 4, 4), qRgb(255, 0, 0))
      << "unchanged: the field is not drawn";
  // The text and code are the same as before; only the standing prompt now forces the drawing,
  // which also clears it.
  Layout.StatusOverride = "Not your turn.";
  ShowStatusDisplay(kLineOpponentThinking);
  EXPECT_NE(form->picStatusBar->Surface().pixel(Layout.StatusFieldLeft + 4, 4), qRgb(255, 0, 0));
  EXPECT_TRUE(Layout.StatusOverride.isEmpty());
}

}  // namespace

namespace {

class AutoPlayStopTest : public TableTest {};

// The overrides must satisfy two demands at once: they stay in force until
// ReleaseAutoPlayOverrides, yet a save made meanwhile writes the player's own values. A second
// drawing of the label must not take the overrides themselves for the player's values.
TEST_F(AutoPlayStopTest, TheStopLabelsQuickDrawingLastsUntilTheRunEndsAndIsNeverSaved) {
  Lay(800, 572);
  Records.PlayerName = "Tester";
  Options.QuickDisplay = Options.NoAnimation = Options.QuickDeal = 0;
  Scoring.AutoPlayActive = true;
  DrawButtonUp(kBarWaitLabel);
  EXPECT_TRUE(Options.QuickDisplay && Options.NoAnimation && Options.QuickDeal) << "the stop draws at once";
  DrawButtonUp(kBarWaitLabel);  // drawn again while stopping: the player's values are still the ones kept
  SaveOptions();
  EXPECT_TRUE(Options.NoAnimation) << "the save leaves the run's values in force";
  // Marks the loop as running, so that EnactAutoPlay(false) has a run to stop.
  Scoring.AutoPlayLoop = true;
  EnactAutoPlay(false);
  EXPECT_TRUE(Options.NoAnimation) << "the stop is only asked for: the step under way ends at full speed";
  ReleaseAutoPlayOverrides();  // as the run's end does
  EXPECT_FALSE(Options.QuickDisplay || Options.NoAnimation || Options.QuickDeal) << "the player's own values are back";
  // Set to differ from the expected value, so the 0 found afterwards has to come from ReadOptions
  // and not from what was already in memory.
  Options.NoAnimation = -1;
  ReadOptions();
  EXPECT_EQ(Options.NoAnimation, 0) << "the save stored the player's own value";
  EXPECT_EQ(Options.QuickDeal, 0);
}

}  // namespace
