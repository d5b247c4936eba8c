// A whole game against the computer, headless: a small driver plays the
// player's side with the computer's own choices, both at Master, with the
// animation and the pauses off, and answers the end-of-round box with OK.

#include <QRegularExpression>

#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "platform/core/event_pump.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/player_moves.h"
#include "rules/engine/round_end.h"
#include "rules/engine/round_flow.h"
#include "rules/scoring/playlogic.h"
#include "rules/scoring/scoring_state.h"
#include "tests/support/test_support.h"

namespace {

class WholeGame : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    QuickPlay();
    Options.NewGameDealCut = 0;
    Options.AutoPegPlay = -1;
    Options.AutoPegShow = -1;
    Options.OpponentSkill = 5;
    Options.Deal5 = 0;
    Options.Deal6 = -1;
    Options.Deal7 = 0;
    Options.Deal3 = 0;
    SetEndRoundResponder([this](const QString&, const QString&) {
      ++roundBoxes;
      return kEndRoundOk;
    });
  }
  void TearDown() override {
    SetEndRoundResponder({});
    GameTest::TearDown();
  }

  // One move of the player's side; false when the player has nothing to do.
  bool PlayerMove() {
    Scoring.SkillInForce = 5;
    if (Game.RoundPhase == kPhaseThrow && Game.PlayStatus == kStatusPlayerThrows) {
      SelectCandidates(kPlayerSide);
      const CardCode second = Game.PlayerHand[Scoring.HintDiscards.Second];
      Game.PlayerFocusCard = Scoring.HintDiscards.First;
      AutoCard();
      if (Scoring.HintDiscards.Count > 1 && Game.RoundPhase == kPhaseThrow) {
        for (int k = 1; k <= Game.PlayerHandCount; ++k)
          if (Game.PlayerHand[k] == second) Game.PlayerFocusCard = static_cast<std::int16_t>(k);
        AutoCard();
      }
      return true;
    }
    if (Game.RoundPhase == kPhasePlay && Game.PlayStatus == kStatusPlayerActs) {
      const int slot = SelectPlayCard(kPlayerSide);
      if (slot == 0) {
        PlayerPassing();
      } else {
        Game.PlayerFocusCard = static_cast<std::int16_t>(slot);
        AutoCard();
      }
      return true;
    }
    return false;
  }

  int RoundSum(int column) const {
    int sum = 0;
    for (int r = 1; r <= Game.RoundCount; ++r) sum += Records.RoundTable[r][column];
    return sum;
  }

  int roundBoxes = 0;
};

TEST_F(WholeGame, AGameAtMasterRunsToTheGoalAndItsScoresAreTheSumOfItsRounds) {
  int finalPlayer = -1, finalOpponent = -1, sumPlayer = -1, sumOpponent = -1, rounds = 0;
  double seedAtEnd = -2;
  SetMessageResponder([&](const QString& text, const QString& title) {
    messages << title + "|" + text;
    if (title.startsWith("END OF GAME")) {
      finalPlayer = Game.PlayerScore;
      finalOpponent = Game.OpponentScore;
      sumPlayer = RoundSum(3);
      sumOpponent = RoundSum(4);
      rounds = Game.RoundCount;
      seedAtEnd = Game.SavedSeed;
      EXPECT_TRUE(text.endsWith("\n\n     Play Another?")) << text.toStdString();
      return 1;
    }
    return 0;
  });
  Game.GameNumber = 1;
  StartRound(true);
  // The first round's seed is kept for a replay of the game.
  const double firstSeed = Game.DealSeed;
  EXPECT_EQ(Game.SavedSeed, firstSeed);
  for (int step = 0; step < 3000 && Game.GameNumber == 1; ++step)
    if (!PlayerMove()) {
      ADD_FAILURE() << "stuck: phase " << Game.RoundPhase << " status " << Game.PlayStatus;
      break;
    }
  ASSERT_EQ(Game.GameNumber, 2) << "the game did not end";
  EXPECT_NE(finalPlayer == 121, finalOpponent == 121) << finalPlayer << " v " << finalOpponent;
  EXPECT_EQ(finalPlayer, sumPlayer);
  EXPECT_EQ(finalOpponent, sumOpponent);
  EXPECT_GE(rounds, 4);
  EXPECT_EQ(roundBoxes, rounds - 1);  // no box for the round that ends the game
  // Each round opens with the notice of who dealt.
  const QRegularExpression notice("^Game 1 - Round \\d+\\|(You|Opponent) dealt\\.");
  EXPECT_EQ(messages.filter(notice).size(), rounds);
  EXPECT_EQ(Records.GamesWon + Records.GamesLost, 1);
  // The next game starts afresh.
  EXPECT_EQ(Game.RoundNumber, 1);
  EXPECT_EQ(Game.PlayerScore + Game.OpponentScore, 0);
  // The seed of round 1 is kept through the later rounds; the next game keeps its own.
  EXPECT_EQ(seedAtEnd, firstSeed);
  EXPECT_EQ(Game.SavedSeed, Game.DealSeed);
  EXPECT_NE(Game.SavedSeed, firstSeed);
}

TEST_F(WholeGame, AThreeCardGameHasNoThrowAndRunsToItsGoal) {
  Options.Deal6 = 0;
  Options.Deal3 = -1;
  Options.Game121 = 0;
  Options.Game61 = -1;
  int finalPlayer = -1, finalOpponent = -1, sumPlayer = -1, sumOpponent = -1;
  SetMessageResponder([&](const QString&, const QString& title) {
    if (title.startsWith("END OF GAME")) {
      finalPlayer = Game.PlayerScore;
      finalOpponent = Game.OpponentScore;
      sumPlayer = RoundSum(3);
      sumOpponent = RoundSum(4);
      return 1;
    }
    return 0;
  });
  StartRound(true);
  int throws = 0;
  for (int step = 0; step < 5000 && Game.GameNumber == 1; ++step) {
    if (Game.RoundPhase == kPhaseThrow) ++throws;
    if (!PlayerMove()) {
      ADD_FAILURE() << "stuck: phase " << Game.RoundPhase << " status " << Game.PlayStatus;
      break;
    }
  }
  ASSERT_EQ(Game.GameNumber, 2);
  EXPECT_EQ(throws, 0);
  EXPECT_NE(finalPlayer == 61, finalOpponent == 61) << finalPlayer << " v " << finalOpponent;
  EXPECT_EQ(finalPlayer, sumPlayer);
  EXPECT_EQ(finalOpponent, sumOpponent);
}

}  // namespace
