// The fixed lists hold what they hold and no more.

#include "foundation/app/app_state.h"
#include "tests/rules/scoring/scoring_support.h"

namespace {

using testcards::Card;
using testcards::Cards;

// Pushes the scoring search against the limits of its fixed lists, with long hands, a set of
// eleven cards and a log longer than the item list. Each test loads cards, runs a count, then
// reads the counters in Scoring and the error boxes gathered in systemBoxes. ContinueMode has to
// be on because two of the tests provoke a reported failure on purpose and check the state after
// it.
class Capacity : public ScoringTest {
 protected:
  void SetUp() override {
    ScoringTest::SetUp();
    App.ContinueMode = true;  // a reported failure does not end the program
  }
};

TEST_F(Capacity, LongShowsKeepEveryCombination) {
  // The first case makes 12 + 12 + 1 = 25 items and 24 + 24 + 12 = 60 points. With items at 0 the
  // item count goes unchecked and only the points are compared.
  struct Case {
    const char* name;
    bool sevenCards, twentyFive;
    std::vector<CardCode> hand;
    const char* starter;
    int items, points;
  } cases[] = {
      // Twelve fifteens, twelve twenty-fives and a double pair royal.
      {"four fives, a jack and a queen", true, true, Cards({"5C", "5D", "5S", "5H", "JC"}), "QD", 25, 60},
      {"two fives and three tens under twenty-five", true, true, Cards({"5C", "10C", "10D", "10S", "QC"}), "5S", 22,
       48},
      {"a six-card hand shown first", false, false, Cards({"4D", "4H", "5C", "6C", "6D", "JS"}), "5H", 0, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rules().Deal6 = c.sevenCards ? 0 : -1;
    Rules().Deal7 = c.sevenCards ? -1 : 0;
    Rules().TwentyFive = c.twentyFive ? -1 : 0;
    Rules().OpponentSkill = 5;  // a Master overlooks nothing
    Scoring.PegScenarioCount = Scoring.PegScenarioBase = 0;
    CountComputerHand(c.hand, Card(c.starter));
    if (c.items > 0) {
      EXPECT_EQ(Scoring.PegScenarioCount, c.items);
    }
    EXPECT_EQ(Total(), c.points);
    EXPECT_TRUE(systemBoxes.isEmpty());
  }
}

TEST_F(Capacity, ASetOfMoreThanTenCardsIsRefusedWhole) {
  Game.RoundPhase = kPhaseShow;
  Game.ShowHandOwner = kPlayerSide;
  Game.WhoseTurn = kOpponentSide;
  FillPegTest(Cards({"5C", "10D", "JS", "QH", "KC", "AD", "2S", "3H", "4C", "6D"}), 0);
  // Ten cards are loaded and only the count is raised. 5C and 10D alone would make a fifteen, so
  // zero items show that no part of the set is searched.
  Scoring.PegTestCount = 11;
  CreatePegScenario(kPlayerSide, kFilterAll, kStopNever);
  EXPECT_EQ(Scoring.PegScenarioCount, 0);
  ASSERT_EQ(systemBoxes.size(), 1);
  EXPECT_TRUE(systemBoxes[0].contains("Playlogic:CreatePegScenario (10, 1, 1)"));
}

TEST_F(Capacity, TheTurnsItemsFillTheListAtMost) {
  // Five entries too many, all for the hand being counted. They load ahead of new finds, so the
  // base reaches the limit and the fifteen of 5C and JD gets no slot.
  for (int i = 0; i < kPegScenarioItems + 5; ++i)
    Log(kPlayerSide, kTurnPlayerHand, kScoreFifteen, Cards({"5C", "10D"}), 2);
  Game.RoundPhase = kPhaseShow;
  Game.ShowHandOwner = kPlayerSide;
  Game.WhoseTurn = kOpponentSide;
  SetStarter(Card("KS"));
  FillPegTest(Cards({"5C", "JD"}), 1);
  CreatePegScenario(kPlayerSide, kFilterCounts, kStopNever);
  EXPECT_EQ(Scoring.PegScenarioBase, kPegScenarioItems);
  EXPECT_EQ(Scoring.PegScenarioCount, kPegScenarioItems) << "no room for the new fifteen";
  ASSERT_EQ(systemBoxes.size(), 1);
  EXPECT_TRUE(systemBoxes[0].contains("Pegboard:LoadPrevious (99)"));
}

}  // namespace
