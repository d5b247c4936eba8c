// The card a side lays in the play, and which combinations of the play score.

#include "foundation/app/app_state.h"
#include "rules/scoring/playlogic.h"
#include "tests/rules/scoring/scoring_support.h"

namespace {

using testcards::Card;
using testcards::Cards;

// These tests fill the pile, the hand and the skill in the shared Game and Scoring state, then ask
// SelectPlayCard for a card. It answers with a hand slot counted from 1, or 0 for "Go", and leaves
// the combinations in PegScenario and their points in PegScores. The later tests take two steps on
// their own: SetupPegTest, which lines up the tried card with the count behind it, and PlayValid,
// which decides whether the chosen places may score.
class ComputerPlay : public ScoringTest {
 protected:
  void SetUp() override {
    ScoringTest::SetUp();
    Game.RoundPhase = kPhasePlay;
    Game.PlayedCount = 0;
    Game.CountStart = 1;
  }

  // Cards already laid in the present count, oldest first.
  static void Pile(const std::vector<CardCode>& cards) {
    // Cards go in from slot 1 and carry a tag of 1 on top of the code. Nothing is cleared here, so
    // a test that lays a second pile must first set PlayedCount back to 0.
    for (CardCode c : cards) Game.PlayedPile[++Game.PlayedCount] = static_cast<CardCode>(c + 1);
  }

  static void ComputerHolds(const std::vector<CardCode>& hand) {
    Game.OpponentHandCount = 0;
    for (CardCode c : hand) Game.OpponentHand[++Game.OpponentHandCount] = c;
  }

  // Pile and hand must be set up before this call, since the choice is made from them.
  static int ComputerLays(int skill) {
    Game.WhoseTurn = kOpponentSide;
    Scoring.SkillInForce = static_cast<std::int16_t>(skill);
    return SelectPlayCard(kOpponentSide);
  }
};

// Each hand holds a weaker choice too. On 7 8 the eight pairs for 2 while the nine makes a run for
// 3, and on a count of 27 the two reaches 29 while the four makes 31.
TEST_F(ComputerPlay, TheCardThatScoresMost) {
  struct Case {
    const char* name;
    std::vector<CardCode> pile;
    std::vector<CardCode> hand;
    int slot;
    ScoreType kind;
    int points;
  } cases[] = {
      {"a run of three over a pair", Cards({"7C", "8D"}), Cards({"8S", "9H"}), 2, kScoreSequence, 3},
      {"two fifteens: the lower slot", Cards({"10C"}), Cards({"KD", "5H", "5S"}), 2, kScoreFifteen, 2},
      {"thirty-one", Cards({"10C", "10D", "7S"}), Cards({"2C", "4H"}), 2, kScoreThirtyOne, 2},
      {"a pair royal", Cards({"2C", "9D", "9S"}), Cards({"AH", "9H"}), 2, kScorePair, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game.PlayedCount = 0;
    Pile(c.pile);
    ComputerHolds(c.hand);
    EXPECT_EQ(ComputerLays(5), c.slot);
    // Only items above the base belong to this selection.
    ASSERT_EQ(Scoring.PegScenarioCount - Scoring.PegScenarioBase, 1);
    const ScoreItem& item = Scoring.PegScenario[Scoring.PegScenarioCount];
    EXPECT_EQ(item.Kind, c.kind);
    EXPECT_EQ(item.Side, kOpponentSide);
    EXPECT_EQ(Scoring.PegScores[c.kind], c.points) << "left for the pegging";
    // Just one kind scores in each case, so slot 0 equals that kind's points.
    EXPECT_EQ(Scoring.PegScores[0], c.points);
  }
}

// 2, 5 and king make 17 with no pair or run, so the three hearts are worth 3 points under the
// flush rule and nothing without it. The king is laid either way, being the only card and within
// 31.
TEST_F(ComputerPlay, AFlushInThePlayIsPeggedEvenWhenTheCardScoresNothingElse) {
  for (bool rule : {true, false}) {
    SCOPED_TRACE(rule ? "flush in play" : "standard rules");
    // Rule switches hold -1 for on and 0 for off.
    Rules().PlayFlush = rule ? -1 : 0;
    Game.PlayedCount = 0;
    Pile(Cards({"2H", "5H"}));
    ComputerHolds(Cards({"KH"}));
    EXPECT_EQ(ComputerLays(5), 1);
    if (rule) {
      ASSERT_EQ(Scoring.PegScenarioCount, 1);
      EXPECT_EQ(Scoring.PegScenario[1].Kind, kScoreFlush);
      EXPECT_EQ(Scoring.PegScores[kScoreFlush], 3);
    } else {
      EXPECT_EQ(Scoring.PegScenarioCount, 0);
    }
  }
}

// The count is 28, and the smallest card held, the four, would make 32.
TEST_F(ComputerPlay, GoWhenNothingFits) {
  Pile(Cards({"10C", "10D", "8S"}));
  ComputerHolds(Cards({"5H", "KS", "4D"}));
  for (int skill = 0; skill <= 5; ++skill) {
    SCOPED_TRACE(skill);
    EXPECT_EQ(ComputerLays(skill), 0);
    EXPECT_EQ(Scoring.PegScenarioCount, 0);
  }
}

// From 25 the king and the nine pass 31. The three makes 28 and the two 27, neither scoring, so
// slot 3 is taken as the first that fits.
TEST_F(ComputerPlay, WhenNothingScoresTheFirstCardThatFits) {
  Pile(Cards({"10C", "10D", "5S"}));
  ComputerHolds(Cards({"KH", "9S", "3C", "2D"}));
  for (int skill : {0, 3, 5}) {
    SCOPED_TRACE(skill);
    EXPECT_EQ(ComputerLays(skill), 3);
    EXPECT_EQ(Scoring.PegScenarioCount, 0);
    EXPECT_EQ(Scoring.PegScenarioBase, 0);
  }
}

TEST_F(ComputerPlay, TheTopLevelsLeaveAFifteenForTheirNextCard) {
  // Count 3: the two makes 5 (rated 74: next to the three, and five short
  // of fifteen), after which the ten or the king makes 15 (+8 each); the ten
  // or the king alone (95) makes 13, after which the two makes 15 (+8). The
  // look-ahead lifts the two to 90 and the ten to 103: the ten is laid.
  struct Case {
    int skill;
    int slot;
  } cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}};
  // No card scores at once, as the count becomes 13, 13 or 5. The ten and the king rate alike, so
  // the lower slot is expected at every skill.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skill);
    Game.PlayedCount = 0;
    Pile(Cards({"3C"}));
    ComputerHolds(Cards({"10H", "KS", "2D"}));
    EXPECT_EQ(ComputerLays(c.skill), c.slot);
  }
}

TEST_F(ComputerPlay, ANewCountIsDecidedByTheRatingAlone) {
  Game.PlayedCount = 4;
  // A start one past the last played card means an empty count. The four earlier cards play no
  // part.
  Game.CountStart = 5;
  ComputerHolds(Cards({"10D", "KC", "5H"}));
  // The five (83) leaves two fifteens (+16, 99), but either ten card (95)
  // leaves a fifteen for the five (+8, 103).
  EXPECT_EQ(ComputerLays(5), 1);
  EXPECT_EQ(ComputerLays(3), 1);
}

// The hand count stays at 3 while slots are emptied, so gaps must be stepped over. With the first
// five gone the second makes 15 from slot 3, and with both gone only the king is left.
TEST_F(ComputerPlay, EmptySlotsAreNeverLaid) {
  Pile(Cards({"10C"}));
  ComputerHolds(Cards({"5H", "KD", "5S"}));
  Game.OpponentHand[1] = kEmptySlot;
  EXPECT_EQ(ComputerLays(5), 3);
  Game.OpponentHand[3] = kEmptySlot;
  EXPECT_EQ(ComputerLays(5), 2);
}

// The nine in slot 1 would make a run for 3, yet with the focus on slot 2 the eight is returned
// with its pair for 2.
TEST_F(ComputerPlay, TheAnalysisOfThePlayersOwnCardTriesOnlyThatCard) {
  Scoring.HintAnalysing = true;
  Pile(Cards({"7C", "8D"}));
  Game.PlayerHandCount = 2;
  Game.PlayerHand[1] = Card("9H");
  Game.PlayerHand[2] = Card("8S");
  Game.WhoseTurn = kPlayerSide;
  Scoring.SkillInForce = 5;
  Scoring.AnalyseFocusCard = true;
  Game.PlayerFocusCard = 2;
  EXPECT_EQ(SelectPlayCard(kPlayerSide), 2);
  EXPECT_EQ(Scoring.PegScores[kScorePair], 2);
  EXPECT_EQ(Scoring.PegScenario[Scoring.PegScenarioCount].Side, kPlayerSide);

  Game.PlayerHand[2] = Card("KS");            // scores nothing: the whole hand is rated
  EXPECT_EQ(SelectPlayCard(kPlayerSide), 2);  // the nine would sit next to the eight
  // The nine's run is not recorded, although that card is in the hand.
  EXPECT_EQ(Scoring.PegScenarioCount, 0);

  Scoring.AnalyseFocusCard = false;
  EXPECT_EQ(SelectPlayCard(kPlayerSide), 1) << "the hint sees the run";
  EXPECT_EQ(Scoring.PegScores[kScoreSequence], 3);
}

// The second argument is the pile position where the count starts. From 2, the test holds the
// tried card, then 9S and 7D, newest first, and leaves out 2C.
TEST_F(ComputerPlay, TheCardTriedAndTheCountBehindIt) {
  Pile(Cards({"2C", "7D", "9S"}));
  SetupPegTest(Card("8H") + 2, 2);
  ASSERT_EQ(Scoring.PegTestCount, 3);
  // The tried card comes out with tag 1 whatever tag it had, while the pile cards lose theirs.
  EXPECT_EQ(Scoring.PegTest[1], Card("8H") + 1);
  EXPECT_EQ(Scoring.PegTest[2], Card("9S"));
  EXPECT_EQ(Scoring.PegTest[3], Card("7D"));
  // Position 4 lies past the three cards laid, so the tried card stands alone.
  SetupPegTest(Card("8H"), 4);
  EXPECT_EQ(Scoring.PegTestCount, 1);
}

// Ten cards lie in the count but only nine fit behind the tried one. Place 2 holds the newest, 3D,
// place 10 holds AD, and the oldest, AC, drops out.
TEST_F(ComputerPlay, ACountOfMoreThanNineCardsKeepsItsNewest) {
  Pile(Cards({"AC", "AD", "AS", "AH", "2C", "2D", "2S", "2H", "3C", "3D"}));
  SetupPegTest(Card("3S"), 1);
  ASSERT_EQ(Scoring.PegTestCount, kPegTestSlots);
  EXPECT_EQ(Scoring.PegTest[2], Card("3D"));
  EXPECT_EQ(Scoring.PegTest[10], Card("AD"));
}

// In the play, pairs and runs must take in the newest cards without a gap, and a fifteen must use
// the whole count. In a muggins claim the last card is already on the pile, so two count cards
// fill places 1 and 2 instead of 1 to 3.
TEST_F(ComputerPlay, OnlyTheNewestCardsFormACombination) {
  // PegTest as a play fills it: 1 the new card, then the count newest first.
  struct Case {
    const char* name;
    int phase;
    int countCards;  // cards of the present count
    bool muggins;
    ScoreType kind;
    // Places are positions in PegTest counted from 1; the unused rest stay 0.
    std::array<int, 10> places;
    bool valid;
  } cases[] = {
      {"a run of the new card and the two before", kPhasePlay, 2, false, kScoreSequence, {1, 2, 3}, true},
      {"a pair with an older card alone", kPhasePlay, 2, false, kScorePair, {1, 3}, false},
      {"a pair with the newest card", kPhasePlay, 2, false, kScorePair, {1, 2}, true},
      {"a fifteen short of the count", kPhasePlay, 2, false, kScoreFifteen, {1, 2}, false},
      {"a fifteen of the whole count", kPhasePlay, 2, false, kScoreFifteen, {1, 2, 3}, true},
      {"a muggins fifteen with the card on the pile", kPhasePlay, 2, true, kScoreFifteen, {1, 2}, true},
      {"a muggins fifteen short of the count", kPhasePlay, 3, true, kScoreFifteen, {1, 2}, false},
      {"anything goes in the show", kPhaseShow, 2, false, kScorePair, {1, 4}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game.RoundPhase = static_cast<RoundPhaseCode>(c.phase);
    // Two older cards lie before the count, so two count cards give a PlayedCount of 4.
    Game.CountStart = 3;
    Game.PlayedCount = static_cast<std::int16_t>(2 + c.countCards);
    Scoring.ClaimingMuggins = c.muggins;
    EXPECT_EQ(PlayValid(c.kind, c.places), c.valid);
  }
}

// The hand count is set beyond the hand's slots to force the failure. The fallback skips the empty
// slot 1 and takes the three, which brings 25 to 28, and no points are left to peg.
TEST_F(ComputerPlay, AFailureLaysTheFirstCardThatFitsInsteadOfSayingGo) {
  App.ContinueMode = true;
  Pile(Cards({"10C", "10D", "5S"}));
  ComputerHolds(Cards({"KH", "3C", "2D"}));
  Game.OpponentHand[1] = kEmptySlot;
  Game.OpponentHandCount = kHandSlots + 5;  // more than a hand holds
  EXPECT_EQ(ComputerLays(5), 2);
  ASSERT_EQ(systemBoxes.size(), 1);
  EXPECT_TRUE(systemBoxes[0].contains("Playlogic:SelectPlayCard (5)"));
  EXPECT_EQ(Scoring.PegScenarioCount, 0);
  EXPECT_EQ(Scoring.PegScores[0], 0);
}

}  // namespace
