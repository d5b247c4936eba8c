// The verdict on the player's own declarations in the show.

#include "tests/rules/scoring/scoring_support.h"

namespace {

using testcards::Card;
using testcards::Cards;

// Puts the game in the show of the player's hand and judges sets of cards the player declares.
// Claim loads the marked cards and runs CreatePegScenario with the filter of a button; the verdict
// is then read from ClaimAccepted, UnusedCardCount and ClaimRepeats, and the finds from NewItems.
// Tests that need earlier scoring write it with Log before claiming, because the search compares
// its finds with that log.
class Claims : public ScoringTest {
 protected:
  void SetUp() override {
    ScoringTest::SetUp();
    Game.RoundPhase = kPhaseShow;
    Game.ShowHandOwner = kPlayerSide;
    Game.WhoseTurn = kPlayerSide;
    SetStarter(Card("KS"));
  }
  // The player marks cards of the hand and declares them with a button's filter.
  void Claim(const std::vector<CardCode>& marked, ScoreFilter filter) {
    FillPegTest(marked, 1);
    CreatePegScenario(kPlayerSide, filter, kStopNever);
  }
};

TEST_F(Claims, ANewFifteenIsAccepted) {
  Claim(Cards({"5H", "10C"}), kFilterCounts);
  EXPECT_EQ(NewItems(), QStringList({"F 5H 10C 2"}));
  EXPECT_TRUE(Scoring.ClaimAccepted);
  EXPECT_EQ(Scoring.UnusedCardCount, 0);
  EXPECT_EQ(Scoring.ClaimRepeats, 0);
  EXPECT_EQ(Scoring.PegScenario[1].Turn, kTurnPlayerHand);
}

TEST_F(Claims, AFifteenScoredBeforeIsARepeat) {
  Log(kPlayerSide, kTurnPlayerHand, kScoreFifteen, Cards({"5H", "10C"}), 2);
  Claim(Cards({"5H", "10C"}), kFilterCounts);
  EXPECT_TRUE(NewItems().isEmpty());
  EXPECT_FALSE(Scoring.ClaimAccepted);
  EXPECT_EQ(Scoring.ClaimRepeats, 1);
}

TEST_F(Claims, ACardNoNewItemUsesVoidsTheClaim) {
  Log(kPlayerSide, kTurnPlayerHand, kScoreFifteen, Cards({"5H", "10C"}), 2);
  // 5H 10C is already logged and 5H JD is new, which leaves 10C in no new item. The find stays
  // listed, but the whole claim scores nothing.
  Claim(Cards({"5H", "10C", "JD"}), kFilterCounts);
  EXPECT_EQ(NewItems(), QStringList({"F 5H JD 2"}));
  EXPECT_EQ(Scoring.UnusedCardCount, 1);
  EXPECT_EQ(Scoring.ClaimRepeats, 1);
  EXPECT_FALSE(Scoring.ClaimAccepted);
  for (std::int16_t score : Scoring.PegScores) EXPECT_EQ(score, 0);

  // With the log emptied 5H 10C is new again, so here it is 2D alone, part of no fifteen, that
  // voids the claim.
  Records.RoundScoreLogCount = 0;
  Claim(Cards({"5H", "10C", "2D"}), kFilterCounts);
  EXPECT_EQ(Scoring.UnusedCardCount, 1);
  EXPECT_FALSE(Scoring.ClaimAccepted);
}

TEST_F(Claims, TheGoalEndsTheSearchAndAcceptsTheClaim) {
  Game.PlayerScore = 119;  // two points short of 121
  // The first fifteen brings 119 to 121 and the search stops there. 5H 10D and the pair of tens
  // are not recorded, and 10D must not count as unused.
  Claim(Cards({"5H", "10C", "10D"}), kFilterAll);
  EXPECT_EQ(NewItems(), QStringList({"F 5H 10C 2"}));
  EXPECT_EQ(Scoring.UnusedCardCount, 0);
  EXPECT_TRUE(Scoring.ClaimAccepted);
}

TEST_F(Claims, WithTheGoalReachedTheFirstRecordingEndsTheSearch) {
  Game.PlayerScore = 121;
  // The goal is tested after an item is recorded, not before, so one item still appears.
  Claim(Cards({"5H", "10C", "10D"}), kFilterAll);
  EXPECT_EQ(NewItems().size(), 1);
}

TEST_F(Claims, TheFlushButtonFindsNoPairs) {
  Scoring.PairButtonType = 10;
  Claim(Cards({"7C", "7D"}), kFilterAll);
  EXPECT_TRUE(NewItems().isEmpty());
  // The button type decides along with the filter: at 10 even kFilterAll gave no pair, at 7 the
  // same two cards score.
  Scoring.PairButtonType = 7;
  Claim(Cards({"7C", "7D"}), kFilterPairsAndFlushes);
  EXPECT_EQ(NewItems(), QStringList({"P 7C 7D 2"}));
}

TEST_F(Claims, ARunThatOverlapsAnEarlierRunIsRefusedAndSaysSo) {
  Log(kPlayerSide, kTurnPlayerHand, kScoreSequence, Cards({"3C", "4D", "5S"}), 3);
  // Cleared first so that a true value afterwards can only come from this claim, whose 4D and 5S
  // are in the logged run.
  Scoring.SequenceOverlap = false;
  Claim(Cards({"4D", "5S", "6H"}), kFilterSequences);
  EXPECT_TRUE(NewItems().isEmpty());
  EXPECT_TRUE(Scoring.SequenceOverlap);
  EXPECT_EQ(Scoring.ClaimRepeats, 1);
  EXPECT_FALSE(Scoring.ClaimAccepted);
}

TEST_F(Claims, AClaimIncludingAStarterOfAnotherSuitIsNoFlush) {
  SetStarter(Card("5C"));
  // The set is judged as a whole: four hearts with the club starter are no flush, and the four are
  // not picked out of the five. Without the starter they score 4.
  FillPegTest(Cards({"2H", "6H", "9H", "KH"}), 1, Card("5C"));
  Scoring.PairButtonType = 10;
  CreatePegScenario(kPlayerSide, kFilterPairsAndFlushes, kStopNever);
  EXPECT_TRUE(NewItems().isEmpty());
  FillPegTest(Cards({"2H", "6H", "9H", "KH"}), 1);
  CreatePegScenario(kPlayerSide, kFilterPairsAndFlushes, kStopNever);
  EXPECT_EQ(NewItems(), QStringList({"Fl 2H 6H 9H KH 4"}));
  EXPECT_TRUE(Scoring.ClaimAccepted);
}

}  // namespace
