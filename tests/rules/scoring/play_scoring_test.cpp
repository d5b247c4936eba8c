// Scoring each card as it is laid in the play.

#include "tests/rules/scoring/scoring_support.h"

namespace {

using testcards::Card;
using testcards::Cards;

// Checks what a single card scores when it is laid on the cards already in the count. The fixture
// starts with an empty pile in the play; LayAll builds up the earlier cards, Lay scores one more,
// and NewItems returns the result as text with the kind's letters, the cards from low to high and
// the points. Since the pile and the rules are shared state, a test that tries several positions
// has to start a new count between them.
class PlayScoring : public ScoringTest {
 protected:
  void SetUp() override {
    ScoringTest::SetUp();
    Game.RoundPhase = kPhasePlay;
    Game.PlayedCount = 0;
    Game.CountStart = 1;
  }
};

TEST_F(PlayScoring, ARunMustEndWithTheCardJustPlayed) {
  // 4 + 6 + 5 = 15 gives two, and the three cards form a run although they were not laid in order.
  LayAll(Cards({"4C", "6D"}));
  Lay(Card("5S"));
  EXPECT_EQ(NewItems(), QStringList({"F 4C 5S 6D 2", "S 4C 5S 6D 3"}));
  EXPECT_EQ(Scoring.PegScenario[1].Turn, 2) << "the card being scored is not on the pile yet";
  Lay(Card("3H"));
  EXPECT_EQ(NewItems(), QStringList({"S 3H 4C 5S 6D 4"})) << "3 5 6 is no run, and 3 4 5 skips the last card";
}

TEST_F(PlayScoring, ARunUsesOnlyTheCardsPlayedJustBefore) {
  // The nine lies between 5 6 and the seven. Counting back from the seven gives 9 7, then 6 9 7,
  // then all four, and none is a run.
  LayAll(Cards({"5C", "6D", "9S"}));
  Lay(Card("7H"));
  EXPECT_TRUE(NewItems().isEmpty());
}

TEST_F(PlayScoring, ACardThatExtendsARunScoresTheWholeRun) {
  LayAll(Cards({"3C", "4D"}));
  Lay(Card("5S"));
  EXPECT_EQ(NewItems(), QStringList({"S 3C 4D 5S 3"}));
  Lay(Card("6H"));
  EXPECT_EQ(NewItems(), QStringList({"S 3C 4D 5S 6H 4"}));
  // The sum holds this card's run alone; the 3 points of the card before are not added to it.
  EXPECT_EQ(Scoring.PegScores[kScoreSequence], 4);
  EXPECT_EQ(Scoring.PegScenario[1].Reduced, 0);
}

TEST_F(PlayScoring, CountsAreTheRunningCount) {
  // Fifteen and thirty-one take the whole count, but twenty-five may be made by the newest cards
  // alone: 4 + 10 + 10 + 5 = 29 scores because the last three make 25. In the final case ten and
  // five make fifteen on top of a three, 18 in all, and score nothing.
  struct Case {
    const char* name;
    bool twentyFive;
    std::vector<CardCode> before;
    const char* card;
    QStringList items;
  } cases[] = {
      {"21 and a ten make thirty-one", false, Cards({"KC", "QD", "AS"}), "10H", {"T AS 10H QD KC 2"}},
      {"the same under twenty-five", true, Cards({"KC", "QD", "AS"}), "10H", {"T AS 10H QD KC 2"}},
      {"24 and a seven make thirty-one", true, Cards({"4C", "10D", "10S"}), "7H", {"T 4C 7H 10D 10S 2"}},
      {"the newest cards make twenty-five at a count of 29",
       true,
       Cards({"4C", "10D", "10S"}),
       "5H",
       {"W 5H 10D 10S 2"}},
      {"KD 5H QC make twenty-five on a four", true, Cards({"4H", "KD", "5H"}), "QC", {"W 5H QC KD 2"}},
      {"twenty and a five make twenty-five", true, Cards({"10C", "10D"}), "5H", {"W 5H 10C 10D 2"}},
      {"twenty-five is no score without the rule", false, Cards({"10C", "10D"}), "5H", {}},
      {"ten and a five make fifteen", false, Cards({"10C"}), "5H", {"F 5H 10C 2"}},
      {"a fifteen needs every card of the count", false, Cards({"3C", "10D"}), "5H", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rules().TwentyFive = c.twentyFive;
    // The pile is emptied so that each case counts from its own first card.
    Game.PlayedCount = 0;
    Game.CountStart = 1;
    LayAll(c.before);
    Lay(Card(c.card));
    EXPECT_EQ(NewItems(), c.items);
  }
}

TEST_F(PlayScoring, AMugginsClaimOnThirtyOneScoresOne) {
  LayAll(Cards({"KC", "QD", "AS", "10H"}));
  Scoring.ClaimingMuggins = true;
  Game.WhoseTurn = kPlayerSide;
  Scoring.PegTestCount = 0;
  // The claim covers the complete count, gathered from the newest card back to the first.
  for (int k = Game.PlayedCount; k >= Game.CountStart; --k)
    Scoring.PegTest[++Scoring.PegTestCount] = PlainCard(Game.PlayedPile[k]);
  // Called directly and not through Lay, because the card that made 31 is already on the pile. The
  // same cards give 2 when laid and 1 when claimed.
  CreatePegScenario(kPlayerSide, kFilterCounts, kStopNever);
  EXPECT_EQ(NewItems(), QStringList({"T AS 10H QD KC 1"}));
  EXPECT_EQ(Scoring.PegScenario[1].Muggins, -1);
  EXPECT_TRUE(Scoring.ClaimAccepted);
}

TEST_F(PlayScoring, FlushesInThePlay) {
  Rules().PlayFlush = -1;
  LayAll(Cards({"2H", "5H"}));
  Lay(Card("9H"));
  EXPECT_EQ(NewItems(), QStringList({"Fl 2H 5H 9H 3"}));
  Lay(Card("3H"));
  EXPECT_EQ(NewItems(), QStringList({"Fl 2H 3H 5H 9H 4"}));

  NewCount();
  // Counting back from 9H the spade comes next, so the hearts behind it cannot be used.
  LayAll(Cards({"2H", "5H", "7S"}));
  Lay(Card("9H"));
  EXPECT_TRUE(NewItems().isEmpty()) << "the spade breaks the flush";

  NewCount();
  Rules().PlayFlush = 0;
  LayAll(Cards({"2H", "5H"}));
  Lay(Card("9H"));
  EXPECT_TRUE(NewItems().isEmpty());

  NewCount();
  Rules().PlayFlush = -1;
  Scoring.PairButtonType = 7;
  LayAll(Cards({"2H", "5H"}));
  Lay(Card("9H"));
  EXPECT_TRUE(NewItems().isEmpty()) << "the pair button looks for pairs only";
}

TEST_F(PlayScoring, ARunAndAFlushInOneCardAndTheButtonsThatSeparateThem) {
  Rules().PlayFlush = -1;
  struct Case {
    ScoreFilter filter;
    int pairButton;
    QStringList items;
  } cases[] = {
      {kFilterAll, -998, {"S 3H 4H 5H 3", "Fl 3H 4H 5H 3"}},
      {kFilterPairsAndFlushes, kScoreFlush, {"Fl 3H 4H 5H 3"}},
      {kFilterSequences, -998, {"S 3H 4H 5H 3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    NewCount();
    // Neutral while the first two cards are laid; the case's own button type applies to the five
    // alone.
    Scoring.PairButtonType = -998;
    LayAll(Cards({"3H", "4H"}));
    Scoring.PairButtonType = static_cast<std::int16_t>(c.pairButton);
    Lay(Card("5H"), kOpponentSide, c.filter, kStopNever);
    EXPECT_EQ(NewItems(), c.items);
  }
}

TEST_F(PlayScoring, StopRule44TakesOneCombinationPerButton) {
  // 5 + 5 + 5 = 15 gives two and three of a kind gives six, one combination for each button and 8
  // in all.
  LayAll(Cards({"5C", "5D"}));
  Scoring.PegTotalSet = true;
  Scoring.PegPairSet = true;
  Rules().AutoPegPlay = -1;
  Lay(Card("5S"), kPlayerSide, kFilterScoreButtons, kStopFirstInSection);
  EXPECT_EQ(NewItems(), QStringList({"F 5C 5D 5S 2", "P 5C 5D 5S 6"}));
  EXPECT_EQ(Total(), 8);
}

TEST_F(PlayScoring, TheFirstCardOfACountScoresNothing) {
  Lay(Card("5C"));
  EXPECT_TRUE(NewItems().isEmpty());
  EXPECT_EQ(Scoring.PegScores[0], 0);
}

TEST_F(PlayScoring, PairsInThePlayUseTheNewestCards) {
  LayAll(Cards({"7C", "7D", "2S"}));
  Lay(Card("2H"));
  EXPECT_EQ(NewItems(), QStringList({"P 2S 2H 2"})) << "the sevens lie behind the deuce";
  // Three deuces now lie together and score as three pairs, 3 x 2 = 6, in one item.
  Lay(Card("2D"));
  EXPECT_EQ(NewItems(), QStringList({"P 2D 2S 2H 6"}));
}

}  // namespace
