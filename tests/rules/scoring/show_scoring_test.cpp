// Counting hands and cribs in the show.

#include "rules/engine/gamectrl.h"
#include "tests/rules/scoring/flush_cases.h"
#include "tests/rules/scoring/scoring_support.h"

namespace {

using testcards::Card;
using testcards::Cards;

using ShowScoring = ScoringTest;

// Four fives and a jack give 16 + 12 + 1 = 29. Fifteens make 8 items of 2: four of a five with the
// jack and four of three fives. The four fives hold six pairs, 6 × 2 = 12, yet are listed as a
// single item.
TEST_F(ShowScoring, TheTwentyNineHandItemByItem) {
  CountComputerHand(Cards({"5C", "5D", "5H", "JS"}), Card("5S"));
  // The order is part of the check: his nob, then fifteens, then the pair item. The starter 5S
  // stands between 5D and 5H, so it is sorted in with the hand and not put last.
  EXPECT_EQ(NewItems(), QStringList({"N 1", "F 5C JS 2", "F 5D JS 2", "F 5S JS 2", "F 5H JS 2", "F 5C 5D 5S 2",
                                     "F 5C 5D 5H 2", "F 5C 5S 5H 2", "F 5D 5S 5H 2", "P 5C 5D 5S 5H 12"}));
  EXPECT_EQ(Scoring.PegScores[kScoreFifteen], 16);
  EXPECT_EQ(Scoring.PegScores[kScorePair], 12);
  EXPECT_EQ(Scoring.PegScores[kScoreNob], 1);
  // Slot 0 is still zero right after a count, although the kinds already add up to 29, so it must
  // not be read as the total at this point.
  EXPECT_EQ(Scoring.PegScores[0], 0) << "the sum waits for the retotal";
  EXPECT_EQ(Total(), 29);
  // The spade starter does not extend a club flush, so the full count drops it.
  EXPECT_EQ(Scoring.PegTestCount, 4);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(Scoring.PegTest[k], 0) << "every card is used";
  for (int i = 1; i <= Scoring.PegScenarioCount; ++i) {
    EXPECT_EQ(Scoring.PegScenario[i].Side, kOpponentSide);
    EXPECT_EQ(Scoring.PegScenario[i].Turn, kTurnOpponentHand);
  }
  EXPECT_EQ(Scoring.SkillInForce, 2) << "the computer counts at its own skill";
}

// Each case checks the exact list as well as the sum. The triple run is 3 × 2 for fifteens of 3 +
// 3 + 4 + 5, 6 for the three threes and 3 × 3 for the runs, 21 in all. The double double run is 2
// × 2 + 2 × 2 + 4 × 3 = 20.
TEST_F(ShowScoring, CombinationsOfTheShow) {
  struct Case {
    const char* name;
    std::vector<CardCode> hand;
    const char* starter;
    QStringList items;
    int total;
  } cases[] = {
      {"double run", Cards({"3C", "4C", "4D", "5H"}), "9S", {"P 4C 4D 2", "S 3C 4C 5H 3", "S 3C 4D 5H 3"}, 8},
      {"a run of four hides its runs of three",
       Cards({"3C", "4D", "5S", "6H"}),
       "JC",
       {"F 5S JC 2", "F 4D 5S 6H 2", "S 3C 4D 5S 6H 4"},
       8},
      {"triple run",
       Cards({"3C", "3D", "3S", "4H"}),
       "5C",
       {"F 3C 3D 4H 5C 2", "F 3C 3S 4H 5C 2", "F 3D 3S 4H 5C 2", "P 3C 3D 3S 6", "S 3C 4H 5C 3", "S 3D 4H 5C 3",
        "S 3S 4H 5C 3"},
       21},
      {"double double run",
       Cards({"3C", "3D", "4C", "4D"}),
       "5H",
       {"F 3C 3D 4C 5H 2", "F 3C 3D 4D 5H 2", "P 3C 3D 2", "P 4C 4D 2", "S 3C 4C 5H 3", "S 3C 4D 5H 3", "S 3D 4C 5H 3",
        "S 3D 4D 5H 3"},
       20},
      {"three fives and a four make three runs",
       Cards({"3C", "4C", "5C", "5D"}),
       "5S",
       {"F 5C 5D 5S 2", "P 5C 5D 5S 6", "S 3C 4C 5C 3", "S 3C 4C 5D 3", "S 3C 4C 5S 3"},
       17},
      {"the ace does not follow the king", Cards({"10C", "JD", "QS", "KH"}), "AC", {"S 10C JD QS KH 4"}, 4},
      {"a pair royal is one item", Cards({"7C", "7D", "7S", "KH"}), "9D", {"P 7C 7D 7S 6"}, 6},
      {"nothing", Cards({"2C", "4D", "6S", "8H"}), "QC", {}, 0},
  };
  Rules().OpponentSkill = 5;  // a Master overlooks nothing
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CountComputerHand(c.hand, Card(c.starter));
    EXPECT_EQ(NewItems(), c.items);
    EXPECT_EQ(Total(), c.total);
    EXPECT_EQ(Scoring.ClaimRepeats, 0);
  }
}

// A double run of three now brings 2 + 2 for its runs instead of 3 + 3, while 3-4-5-6 still brings
// 4.
TEST_F(ShowScoring, TwoForASequenceOfThree) {
  Rules().TwoForSeq = -1;
  CountComputerHand(Cards({"3C", "4C", "4D", "5H"}), Card("9S"));
  EXPECT_EQ(NewItems(), QStringList({"P 4C 4D 2", "S 3C 4C 5H 2", "S 3C 4D 5H 2"}));
  CountComputerHand(Cards({"3C", "4D", "5S", "6H"}), Card("9C"));
  EXPECT_EQ(Scoring.PegScores[kScoreSequence], 4) << "only a run of three scores two";
}

// Five with two of the three ten-point cards makes 25, which gives three W items, listed between
// the fifteens and the pair. The ace fits no combination here.
TEST_F(ShowScoring, TwentyFiveCountsAfterTheFifteens) {
  Rules().TwentyFive = -1;
  CountComputerHand(Cards({"AH", "5H", "10C", "10D"}), Card("KS"));
  EXPECT_EQ(NewItems(), QStringList({"F 5H 10C 2", "F 5H 10D 2", "F 5H KS 2", "W 5H 10C 10D 2", "W 5H 10C KS 2",
                                     "W 5H 10D KS 2", "P 10C 10D 2"}));
  // The same cards are counted again with the rule off: the W items go, and the fifteens and the
  // pair stay in the same order.
  Rules().TwentyFive = 0;
  CountComputerHand(Cards({"AH", "5H", "10C", "10D"}), Card("KS"));
  EXPECT_EQ(NewItems(), QStringList({"F 5H 10C 2", "F 5H 10D 2", "F 5H KS 2", "P 10C 10D 2"}));
}

TEST_F(ShowScoring, FlushesByDealSize) {
  for (const testcards::FlushCase& c : testcards::FlushCasesByDealSize()) {
    SCOPED_TRACE(c.name);
    ResetOptionSet();
    // The comparison stores 1 where other tests store -1, so the deal size must follow from the
    // flag being nonzero. The assertion below stops the test if the options did not give the deal
    // the case names, since the flush expected depends on it.
    Rules().Deal6 = c.deal == 6;
    Rules().Deal7 = c.deal == 7;
    Rules().Deal3 = c.deal == 3;
    ASSERT_EQ(GetDealSize(), c.deal);
    if (c.crib)
      CountComputerCrib(c.cards, Card(c.starter));
    else
      CountComputerHand(c.cards, Card(c.starter));
    EXPECT_EQ(Scoring.PegScores[kScoreFlush], c.flush);
  }
}

TEST_F(ShowScoring, HandFlushWithTheStarterListsTheStarterLast) {
  CountComputerHand(Cards({"KH", "2H", "9H", "6H"}), Card("5H"));
  const QStringList items = NewItems();
  // Taking the last element of an empty list is not allowed, so the test has to stop here if
  // nothing was counted.
  ASSERT_FALSE(items.isEmpty());
  EXPECT_EQ(items.last(), "Fl KH 2H 9H 6H 5H 5") << "a show flush keeps the order it was given";
}

TEST_F(ShowScoring, HisNobForTheComputerOnly) {
  // A jack of the starter's suit in the player's share of the computer's crib.
  CountComputerCrib(Cards({"2C", "7D", "JH", "9S"}), Card("4H"));
  EXPECT_EQ(Scoring.PegScores[kScoreNob], 1);
  EXPECT_EQ(NewItems().first(), "N 1");

  // Nobody pegs his nob twice in a round.
  Log(kPlayerSide, kTurnPlayerHand, kScoreNob, {0}, 1);
  // The logged nob belongs to the player, yet it keeps the computer's jack from scoring: the log
  // is searched for a nob of either side.
  CountComputerHand(Cards({"2C", "7D", "JH", "9S"}), Card("4H"));
  EXPECT_EQ(Scoring.PegScores[kScoreNob], 0);

  // The player's own hand gets no nob from the engine.
  Records.RoundScoreLogCount = 0;
  // The log was emptied just before, so the zero expected below cannot come from the nob logged
  // above.
  Game.ShowHandOwner = kPlayerSide;
  Game.WhoseTurn = kPlayerSide;
  Rules().AutoPegShow = -1;
  Game.PlayerHandCount = 1;
  Game.PlayerHand[1] = Card("JH");
  FillPegTest(Cards({"2C", "7D", "JH", "9S"}), 1, Card("4H"));
  CreatePegScenario(kPlayerSide, kFilterAll, kStopNever);
  EXPECT_EQ(Scoring.PegScores[kScoreNob], 0);
}

// The set holds the jack alone, without the starter, so his nob must come from the computer's hand
// and the starter set at the top. No fifteen, pair or run can arise from a single card.
TEST_F(ShowScoring, SmallSetsRecordNothingButHisNob) {
  SetStarter(Card("4H"));
  Game.RoundPhase = kPhaseShow;
  Game.ShowHandOwner = kOpponentSide;
  Game.WhoseTurn = kOpponentSide;
  Game.OpponentHandCount = 1;
  Game.OpponentHand[1] = Card("JH");
  FillPegTest(Cards({"JH"}), 1);
  CreatePegScenario(kOpponentSide, kFilterAll, kStopNever);
  EXPECT_EQ(NewItems(), QStringList({"N 1"}));
  Scoring.PegTestCount = 0;
  Records.RoundScoreLogCount = 0;
  // The log is empty again, so an earlier nob cannot explain the missing item; with no card in the
  // hand there is simply no jack to find.
  Game.OpponentHandCount = 0;
  CreatePegScenario(kOpponentSide, kFilterAll, kStopNever);
  EXPECT_TRUE(NewItems().isEmpty());
}

// The fifteen 5C KD, logged at this turn, becomes the base entry of the list and is not listed as
// new. The one with QS was logged at the player's turn, so it does not count as scored and appears
// as the one new item.
TEST_F(ShowScoring, ItemsScoredEarlierInTheTurnAreNotScoredAgain) {
  Log(kOpponentSide, kTurnOpponentHand, kScoreFifteen, Cards({"5C", "KD"}), 2);
  Log(kOpponentSide, kTurnPlayerHand, kScoreFifteen, Cards({"5C", "QS"}), 2);  // another turn
  CountComputerHand(Cards({"5C", "KD", "QS", "AH"}), Card("8S"));
  EXPECT_EQ(Scoring.PegScenarioBase, 1);
  EXPECT_EQ(NewItems(), QStringList({"F 5C QS 2"}));
}

// 3-4-5 can be made with either four. The cards are given unsorted with 4S first, but the run
// found uses 4D, and the search then ends without the run with 4S. The pair of fours is missing
// because the filter lets runs through alone.
TEST_F(ShowScoring, StopRule44TakesTheFirstRunOfADoubleRunOnly) {
  Game.RoundPhase = kPhaseShow;
  Game.ShowHandOwner = kOpponentSide;
  Game.WhoseTurn = kOpponentSide;
  SetStarter(Card("KC"));
  FillPegTest(Cards({"4S", "5H", "3C", "4D"}), 0);
  CreatePegScenario(kOpponentSide, kFilterSequences, kStopFirstInSection);
  EXPECT_EQ(NewItems(), QStringList({"S 3C 4D 5H 3"}));
}

}  // namespace
