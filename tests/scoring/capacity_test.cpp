// The fixed lists hold what they hold and no more.

#include "app/app_state.h"
#include "tests/scoring/scoring_support.h"

namespace {

using testcards::Card;
using testcards::Cards;

class Capacity : public ScoringTest {
 protected:
  void SetUp() override {
    ScoringTest::SetUp();
    App.ContinueMode = true;  // a reported failure does not end the program
  }
};

TEST_F(Capacity, MoreThanTwentyItemsAreRefused) {
  // Seven-card deal under twenty-five: four fives, a jack and a queen make
  // twelve fifteens, twelve twenty-fives and a double pair royal.
  Rules().Deal6 = 0;
  Rules().Deal7 = -1;
  Rules().TwentyFive = -1;
  Rules().OpponentSkill = 5;  // a Master overlooks nothing
  CountComputerHand(Cards({"5C", "5D", "5S", "5H", "JC"}), Card("QD"));
  EXPECT_EQ(Scoring.PegScenarioCount, kPegScenarioItems);
  EXPECT_EQ(Scoring.PegScores[kScoreFifteen], 24);
  EXPECT_EQ(Scoring.PegScores[kScoreTwentyFive], 16);
  EXPECT_TRUE(systemBoxes.isEmpty());
}

TEST_F(Capacity, ASetOfMoreThanTenCardsIsRefusedWhole) {
  Game.RoundPhase = kPhaseShow;
  Game.ShowHandOwner = kPlayerSide;
  Game.WhoseTurn = kOpponentSide;
  FillPegTest(Cards({"5C", "10D", "JS", "QH", "KC", "AD", "2S", "3H", "4C", "6D"}), 0);
  Scoring.PegTestCount = 11;
  CreatePegScenario(kPlayerSide, 1, 1);
  EXPECT_EQ(Scoring.PegScenarioCount, 0);
  ASSERT_EQ(systemBoxes.size(), 1);
  EXPECT_TRUE(systemBoxes[0].contains("Playlogic:CreatePegScenario (10, 1, 1)"));
}

TEST_F(Capacity, TheTurnsItemsFillTheListAtMost) {
  for (int i = 0; i < 25; ++i) Log(kPlayerSide, kTurnPlayerHand, kScoreFifteen, Cards({"5C", "10D"}), 2);
  Game.RoundPhase = kPhaseShow;
  Game.ShowHandOwner = kPlayerSide;
  Game.WhoseTurn = kOpponentSide;
  SetStarter(Card("KS"));
  FillPegTest(Cards({"5C", "JD"}), 1);
  CreatePegScenario(kPlayerSide, 4, 1);
  EXPECT_EQ(Scoring.PegScenarioBase, kPegScenarioItems);
  EXPECT_EQ(Scoring.PegScenarioCount, kPegScenarioItems) << "no room for the new fifteen";
  ASSERT_EQ(systemBoxes.size(), 1);
  EXPECT_TRUE(systemBoxes[0].contains("Pegboard:LoadPrevious (99)"));
}

}  // namespace
