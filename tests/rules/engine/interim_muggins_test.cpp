// The player's muggins question while the computer plays on after his Go.

#include "rules/engine/interim_muggins.h"

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/scoring_state.h"
#include "tests/support/test_support.h"

#include <vector>

namespace {

// Checks when the player is asked whether he claims muggins on a computer card that pegged
// nothing, and what follows. Pile lays the cards of a count that starts at the first one, and
// OfferInterimMuggins decides from the pile, the options and the Scoring state whether to ask. A
// Yes leaves the claim open in Scoring; ConcludeInterimMuggins closes it and lets the play go on.
class InterimMuggins : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Options.PlayMuggins = -1;
    Game.RoundPhase = kPhasePlay;
    Game.CountStart = 1;
  }
  // Owners of the pile's cards, oldest first: 1 the computer, 2 the player.
  static void Pile(const std::vector<int>& owners) {
    Game.PlayedCount = 0;
    int rank = 1;
    // The owner becomes the code's tag and the ranks run up from the ace of clubs, so {2, 1, 1}
    // lays 12, 21 and 31.
    for (int owner : owners) Game.PlayedPile[++Game.PlayedCount] = static_cast<CardCode>(MakeCard(1, rank++) + owner);
  }
  int Asked() const {
    return static_cast<int>(messages.filter(" Nothing Pegged By Opponent|Are you claiming \"Muggins\"?").size());
  }
};

TEST_F(InterimMuggins, TheQuestionComesOnlyAfterASecondUnscoredCardOfTheComputer) {
  struct Case {
    const char* what;
    std::vector<int> pile;
    bool muggins, pegged, stoppedRun;
    int asked;
  } cases[] = {
      {"two of the computer's cards, nothing pegged", {2, 1, 1}, true, false, false, 1},
      {"the computer's first card after the player's", {1, 2, 1}, true, false, false, 0},
      {"the card pegged", {2, 1, 1}, true, true, false, 0},
      {"muggins off", {2, 1, 1}, false, false, false, 0},
      {"a stopped AutoPlay run", {2, 1, 1}, true, false, true, 0},
      {"one card in the count", {1}, true, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The log would otherwise carry a question from an earlier case into this count.
    messages.clear();
    Pile(c.pile);
    Options.PlayMuggins = c.muggins ? -1 : 0;
    // The card counts as pegged when this equals its place in the pile, 3 for a pile of three; -1
    // matches no card.
    Scoring.OpponentRecentTurn = c.pegged ? Game.PlayedCount : -1;
    // A stopped run is one with its active and mode flags still set while its loop flag is off.
    Scoring.AutoPlayActive = Scoring.AutoPlayMode = c.stoppedRun;
    Scoring.AutoPlayLoop = false;
    // In {1, 2, 1} the last card is the computer's but follows one of the player's, so nothing is
    // asked.
    OfferInterimMuggins();
    EXPECT_EQ(Asked(), c.asked);
    EXPECT_FALSE(Scoring.ClaimingMuggins) << "the default answer is No";
  }
}

TEST_F(InterimMuggins, YesOpensAClaimThatHoldsThePlay) {
  Pile({2, 1, 1});
  Scoring.OpponentRecentTurn = -1;
  // An answer of 1 is Yes.
  messageAnswer = 1;
  OfferInterimMuggins();
  EXPECT_TRUE(Scoring.ClaimingMuggins);
  EXPECT_TRUE(Scoring.PlayMugginsOpen);
  EXPECT_FALSE(Scoring.MugsButtonUndo);
  EXPECT_EQ(App.DialogPlacement, 0);
}

TEST_F(InterimMuggins, ConcludingTheClaimEndsTheCountWhenOnlyThePlayerHoldsCards) {
  Pile({2, 1, 1});
  Scoring.ClaimingMuggins = Scoring.PlayMugginsOpen = true;
  Game.PlayerSaidGo = true;
  // The computer is out of cards and the player has said go, so nobody can add to this count.
  Game.OpponentLiveCards = 0;
  Game.PlayerLiveCards = 2;
  ConcludeInterimMuggins(Game.GameNumber, Game.RoundNumber, Game.RoundPhase);
  EXPECT_FALSE(Scoring.ClaimingMuggins);
  EXPECT_FALSE(Scoring.PlayMugginsOpen);
  // The pile holds three cards, so the new count begins with the fourth.
  EXPECT_EQ(Game.CountStart, 4) << "the player goes on in a new count";
  EXPECT_EQ(Asked(), 0) << "no second question once the computer holds no cards";
  // The computer laid the last card, and the count of 1 + 2 + 3 = 6 is short of thirty-one, so the
  // go is worth one point.
  EXPECT_EQ(Game.OpponentRoundPoints, 1) << "the computer pegs its go";
}

}  // namespace
