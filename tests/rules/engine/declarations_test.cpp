// The player's declarations in the show: each claim is pegged or refused at
// once with the verdict's words, and Go ends the player's count.

#include "rules/scoring/declarations.h"

#include "foundation/app/app_state.h"
#include "foundation/app/rule_prompts.h"
#include "foundation/settings/option_set.h"
#include "platform/core/event_pump.h"
#include "records/records_state.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/round_end.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/rule_prompt_texts.h"
#include "tests/support/test_support.h"

#include <initializer_list>
#include <vector>

namespace {

// Presses the declaration buttons of the show on a fixed hand and checks the points pegged and the
// prompt raised. The fixture sets the global Game to the player's show with the six of clubs
// turned up. A test lays a hand, marks cards with Select and calls a button's handler, which works
// from those marks. What has been scored stays scored within a test, so the order of the steps
// matters.
constexpr CardCode C(int suit, int rank) { return MakeCard(suit, rank); }

class Declarations : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Each reading moves the clock on by 1000, so a wait measured in ticks runs out after a few
    // readings and not in real time.
    platform::SetTickSource([this] { return tick_ += 1000; });
    Options.NoAnimation = Options.QuickDeal = Options.QuietDeal = Options.QuickDisplayNow = -1;
    // With automatic pegging off, the hand's points are left for the declarations to peg.
    Options.AutoPegShow = 0;
    Options.OpponentSkill = 5;
    Game.GameNumber = 1;
    Game.RoundNumber = 1;
    // In round 1 the side that starts is the non-dealer, so the computer deals here.
    Game.GameStarter = kPlayerSide;
    Game.RoundPhase = kPhaseShow;
    Game.ShowHandOwner = Game.WhoseTurn = kPlayerSide;
    // A six-card deal takes stock slots 1 to 12, which leaves the starter at 13.
    Game.StockIndex = 13;
    Game.Stock[13] = C(1, 6);  // the starter
  }
  void TearDown() override {
    // The tick source holds a pointer to this fixture and a responder may refer to a test's
    // locals, so both are cleared before either is gone.
    SetEndRoundResponder({});
    platform::SetTickSource({});
    GameTest::TearDown();
  }
  static void Hand(std::initializer_list<CardCode> cards) {
    Game.PlayerHandCount = 0;
    // Hand slots count from 1, so the count is raised before the card is stored.
    for (CardCode c : cards) Game.PlayerHand[++Game.PlayerHandCount] = c;
  }
  // Highlights hand picks (and the starter with 0).
  static void Select(const std::vector<int>& picks) {
    for (bool& s : Game.PlayerSelected) s = false;
    Scoring.StarterHilited = false;
    Game.PlayerSelectedCount = 0;
    for (int s : picks) {
      // The starter has a flag of its own and stays out of the count: picks {3, 4, 0} give a
      // PlayerSelectedCount of 2.
      if (s == 0)
        Scoring.StarterHilited = true;
      else
        Game.PlayerSelected[s] = true, ++Game.PlayerSelectedCount;
    }
  }
  std::uint32_t tick_ = 0;
};

TEST_F(Declarations, EachClaimIsPeggedOrRefusedWithItsVerdict) {
  Hand({C(2, 3), C(3, 3), C(2, 4), C(4, 5)});  // 3 3 4 5, starter 6
  struct Step {
    const char* what;
    std::vector<int> picks;
    void (*press)();
    int points;  // the player's round points after the press
    int prompt;  // the prompt shown, 0 none
    const char* words;
  } steps[] = {
      {"a pair", {1, 2}, ProcessPairButton, 2, 0, ""},
      {"the same pair again", {1, 2}, ProcessPairButton, 2, 22, "Combination has already been scored."},
      {"no pair", {1, 3}, ProcessPairButton, 2, 22, "Combination is not valid."},
      {"nothing selected", {}, Process15Button, 2, 19, "No cards selected."},
      {"a run of three", {1, 3, 4}, ProcessSeqButton, 5, 0, ""},
      {"a run that only overlaps it",
       {3, 4, 0},
       ProcessSeqButton,
       5,
       22,
       "Sequence overlaps one that has already been scored.\r\n(To extend a sequence, reselect it with the "
       "addition(s))"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // Without this, a prompt left by the step before would be taken for one raised by this press.
    App.LastPromptCode = 0;
    Select(s.picks);
    s.press();
    // The total runs on through the steps: 2 for the pair, still 2 after three refusals, then 5
    // with the run 3 4 5. The last claim, 4 5 6, shares two cards with that run and adds nothing.
    EXPECT_EQ(Game.PlayerRoundPoints, s.points);
    EXPECT_EQ(App.LastPromptCode, s.prompt);
    if (s.prompt) {
      EXPECT_EQ(PromptText(s.prompt).toStdString(), s.words);
    }
  }
}

TEST_F(Declarations, GoIsHeldWhileAPlayButtonIsSetAndElseEndsTheCount) {
  Hand({C(2, 3), C(3, 3), C(2, 4), C(4, 5)});
  Game.OpponentHandCount = 4;
  for (int k = 1; k <= 4; ++k) Game.OpponentHand[k] = C(1, k + 8);
  Scoring.PegPairSet = true;
  ProcessGoButton();
  EXPECT_FALSE(Game.PlayerShowDone);
  Scoring.PegPairSet = false;
  int boxes = 0;
  // Stands in for the player at the round's end: it counts the boxes and answers each with OK.
  SetEndRoundResponder([&](const QString&, const QString&) {
    ++boxes;
    return int(kEndRoundOk);
  });
  ProcessGoButton();
  // The player was the non-dealer: the computer's hand follows, then the
  // crib (none here), and the round ends with its box.
  EXPECT_EQ(boxes, 1);
  // The answer takes the game from round 1 to round 2 before the Go handler returns.
  EXPECT_EQ(Game.RoundNumber, 2);
}

}  // namespace
