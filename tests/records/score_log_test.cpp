/*
 * Checks the log of a round's scored items and the words in which each item is announced. A test
 * lays an item in Scoring.PegScenario, passes its slot number to AddScoreEntry, and reads back
 * what was appended to Records.RoundScoreLog and Records.SpokenCountText; other tests ask
 * SpokenScore for the phrase alone. A phrase depends on what was said before it for the same side
 * and count, so the order of the calls matters. The turn stored with an item comes from Game and
 * Scoring as they stand at the call.
 */
#include "records/score_log.h"

#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/scoring_state.h"
#include "tests/records/records_support.h"

namespace {

class ScoreLog : public RecordsTest {
 protected:
  // Puts an item into slot `entry` of the peg scenario.
  static void Scenario(int entry, int kind, int points, int rank, int side = kPlayerSide) {
    ScoreItem item;
    item.Side = static_cast<std::int16_t>(side);
    item.Kind = static_cast<std::int16_t>(kind);
    item.Points = static_cast<std::int16_t>(points);
    item.NumCards = 2;
    // The first card carries 1 more than its plain code, so a test can see that the log keeps the
    // code as it was given and not the plain card.
    item.Card(1) = static_cast<CardCode>(MakeCard(1, rank) + 1);
    item.Card(2) = MakeCard(2, rank);
    Scoring.PegScenario[entry] = item;
  }
};

// In the show the fifteens are spoken as a running total, 2 and then 2 + 2 = 4, while the pair
// gives its own 2 points after "and". Each phrase joins the text behind two spaces.
TEST_F(ScoreLog, AHandOfTwoFifteensAndAPairIsCountedAloud) {
  Game.RoundPhase = kPhaseShow;
  Game.ShowHandOwner = kPlayerSide;
  Scenario(1, kScoreFifteen, 2, 7);
  Scenario(2, kScoreFifteen, 2, 8);
  Scenario(3, kScorePair, 2, 7);
  for (int e = 1; e <= 3; ++e) AddScoreEntry(kPlayerSide, e);
  EXPECT_EQ(Records.SpokenCountText, "  Fifteen 2,  Fifteen 4,  and 2 for a pair of Sevens,");
  ASSERT_EQ(Records.RoundScoreLogCount, 3);
  EXPECT_EQ(Records.RoundScoreLog[3].Side, kPlayerSide);
  EXPECT_EQ(Records.RoundScoreLog[3].Turn, kTurnPlayerHand);
  EXPECT_EQ(Records.RoundScoreLog[3].Kind, kScorePair);
  EXPECT_EQ(Records.RoundScoreLog[3].Card(1), MakeCard(1, 7) + 1);
}

struct Phrase {
  int kind, points, rank;
  const char* first;   // as the first item of a pegging
  const char* second;  // after an item of the same kind and rank in the same count
};

class Phrases : public ScoreLog, public ::testing::WithParamInterface<Phrase> {};

// The second call repeats side, count and rank with a card of another suit, so only the phrase
// spoken just before it can change the wording.
TEST_P(Phrases, ReadAsTheCountSaysThem) {
  const Phrase& p = GetParam();
  Game.RoundPhase = kPhasePlay;
  Game.PlayedCount = 4;
  EXPECT_EQ(SpokenScore(kPlayerSide, 4, p.kind, MakeCard(3, p.rank), p.points), p.first);
  EXPECT_EQ(SpokenScore(kPlayerSide, 4, p.kind, MakeCard(4, p.rank), p.points), p.second);
}

// For pairs the points choose the name (2 pair, 6 pair royal, 12 double pair royal) and the rank
// the plural. Only pairs and sequences say "another" when repeated. A kind of 0 gives no words.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Phrases,
    ::testing::Values(Phrase{kScoreElder, 3, 1, "Three for the deal,", "Three for the deal,"},
                      Phrase{kScoreHeels, 2, 11, "Two for his heels,", "and Two for his heels,"},
                      Phrase{kScoreNob, 1, 11, "One for his nob,", "and One for his nob,"},
                      Phrase{kScoreFifteen, 2, 5, " Fifteen Two,", " Fifteen Two,"},
                      Phrase{kScoreTwentyFive, 2, 5, "Twenty-five for two,", "Twenty-five for two,"},
                      Phrase{kScoreThirtyOne, 2, 5, "Thirty-one for two,", "Thirty-one for two,"},
                      Phrase{kScorePair, 2, 6, "2 for a pair of Sixes,", "and 2 for another pair of Sixes,"},
                      Phrase{kScorePair, 6, 12, "6 for a pair royal of Queens,",
                             "and 6 for another pair royal of Queens,"},
                      Phrase{kScorePair, 12, 1, "12 for a double pair royal of Aces,",
                             "and 12 for another double pair royal of Aces,"},
                      Phrase{kScoreSequence, 3, 4, "3 for a sequence,", "and 3 for another sequence,"},
                      Phrase{kScoreGo, 1, 4, "One for go,", "and One for go,"},
                      Phrase{kScoreFlush, 4, 4, "4 for the flush,", "and 4 for the flush,"},
                      Phrase{kScoreLastCard, 1, 4, "One for last,", "and One for last,"}, Phrase{0, 0, 4, "", ""}));

TEST_F(ScoreLog, APairOfAnotherRankTakesAAndANewSideStartsAgain) {
  Game.RoundPhase = kPhaseShow;
  EXPECT_EQ(SpokenScore(kPlayerSide, 99, kScoreFifteen, MakeCard(1, 5), 2), "Fifteen 2,");
  EXPECT_EQ(SpokenScore(kPlayerSide, 99, kScorePair, MakeCard(1, 5), 2), "and 2 for a pair of Fives,");
  EXPECT_EQ(SpokenScore(kPlayerSide, 99, kScorePair, MakeCard(1, 9), 2), "and 2 for a pair of Nines,");
  EXPECT_EQ(SpokenScore(kPlayerSide, 99, kScoreFifteen, MakeCard(1, 5), 2), "Fifteen 4,")
      << "the fifteens of one count run on past other kinds";
  EXPECT_EQ(SpokenScore(kOpponentSide, 99, kScoreFifteen, MakeCard(1, 5), 2), "Fifteen 2,");
  // Count 100 in place of 99 starts afresh, so the sequence has no "and" although the side is
  // unchanged.
  EXPECT_EQ(SpokenScore(kOpponentSide, 100, kScoreSequence, MakeCard(1, 5), 3), "3 for a sequence,");
}

TEST_F(ScoreLog, TheTurnOfAnItemFollowsTheMomentOfPegging) {
  Game.RoundPhase = kPhasePlay;
  Game.PlayedCount = 5;
  Scenario(1, kScoreGo, 1, 3);
  AddScoreEntry(kPlayerSide, 1);
  EXPECT_EQ(Records.RoundScoreLog[1].Turn, 5);

  Scoring.PlayerPeggedAhead = true;  // the hint pegs the next card before it is laid
  // Pegging ahead gives the player 5 + 1 = 6. The opponent's item stays at 5, and so does the
  // player's own while a muggins claim is on.
  AddScoreEntry(kPlayerSide, 1);
  EXPECT_EQ(Records.RoundScoreLog[2].Turn, 6);
  AddScoreEntry(kOpponentSide, 1);
  EXPECT_EQ(Records.RoundScoreLog[3].Turn, 5);
  Scoring.ClaimingMuggins = true;
  AddScoreEntry(kPlayerSide, 1);
  EXPECT_EQ(Records.RoundScoreLog[4].Turn, 5);

  // RoundPhase is still the play here: a hand owner that is set is enough to file the item under
  // that hand.
  Game.ShowHandOwner = kOpponentSide;
  AddScoreEntry(kOpponentSide, 1);
  EXPECT_EQ(Records.RoundScoreLog[5].Turn, kTurnOpponentHand);
  Game.ShowingCrib = kPlayerSide;
  AddScoreEntry(kPlayerSide, 1);
  EXPECT_EQ(Records.RoundScoreLog[6].Turn, kTurnCrib) << "the crib whatever the hand owner";
}

TEST_F(ScoreLog, AFullLogTakesNoMoreButTheItemIsStillSpoken) {
  Game.RoundPhase = kPhasePlay;
  Scenario(1, kScoreGo, 1, 3);
  Records.RoundScoreLogCount = kRoundScoreLogItems;
  // Slots count from 1, so this is the last one. Its kind differs from the Go being added, which
  // would show an overwrite.
  Records.RoundScoreLog[kRoundScoreLogItems].Kind = kScorePair;
  AddScoreEntry(kPlayerSide, 1);
  EXPECT_EQ(Records.RoundScoreLogCount, kRoundScoreLogItems);
  EXPECT_EQ(Records.RoundScoreLog[kRoundScoreLogItems].Kind, kScorePair);
  EXPECT_EQ(Records.SpokenCountText, "  One for go,");
}

}  // namespace
