// The throw to the crib: the computer's at each skill level, and the advice
// to the player.

#include "foundation/app/app_state.h"
#include "rules/engine/gamectrl.h"
#include "table/display/display_state.h"
#include "tests/rules/scoring/scoring_support.h"

#include <string>

namespace {

using testcards::Card;
using testcards::Cards;

class ComputerDiscard : public ScoringTest {
 protected:
  void SetUp() override {
    ScoringTest::SetUp();
    Game.RoundPhase = kPhaseThrow;
    Game.GameStarter = kPlayerSide;  // odd rounds: the player starts and the computer deals
  }

  void ComputerDeals(bool deals) {
    Game.RoundNumber = deals ? 1 : 2;
    ASSERT_EQ(WhoStartsRound(Game.RoundNumber), deals ? kPlayerSide : kOpponentSide);
  }

  // Below Master the engine may overlook a kept combination. For a throw that
  // shows the crib weighting alone, the skill check is put where its next
  // answers at that skill all pass (it depends only on the game, the round
  // and the turn), after making sure they do.
  void QuietSkillCheck(int skill) {
    if (skill >= 5) return;
    const bool deals = Game.RoundNumber == 1;
    const bool novice = skill <= 1;
    Game.GameNumber = static_cast<std::int16_t>(deals ? (novice ? 127 : 173) : (novice ? 43 : 127));
    const int stretch = novice ? (deals ? 30 : 40) : 150;
    Scoring.SkillInForce = static_cast<std::int16_t>(skill);
    Scoring.SkillCheckValue = 0;
    Scoring.SkillCheckCounter = 0;
    for (int call = 1; call <= stretch; ++call) ASSERT_TRUE(NotStupid(2)) << "check " << call;
    Scoring.SkillCheckValue = 0;
    Scoring.SkillCheckCounter = 0;
  }

  void DealComputer(const std::vector<CardCode>& hand) {
    Game.OpponentHandCount = 0;
    for (CardCode c : hand) Game.OpponentHand[++Game.OpponentHandCount] = c;
  }

  void DealPlayer(const std::vector<CardCode>& hand) {
    Game.PlayerHandCount = 0;
    for (CardCode c : hand) Game.PlayerHand[++Game.PlayerHandCount] = c;
  }

  // The computer throws at its own skill, as the engine asks it to.
  void ComputerThrows(int skill) {
    Rules().OpponentSkill = static_cast<std::int16_t>(skill);
    Scoring.SkillInForce = static_cast<std::int16_t>(skill);
    SelectCandidates(kOpponentSide);
  }

  // The hint asks at Master, with its analysis flag up.
  void PlayerAsksForAHint() {
    Scoring.SkillInForce = 5;
    Scoring.HintAnalysing = true;
    SelectCandidates(kPlayerSide);
    Scoring.HintAnalysing = false;
  }

  static std::vector<CardCode> Thrown(const DiscardChoice& d) {
    std::vector<CardCode> out;
    if (d.Count >= 1) out.push_back(d.First);
    if (d.Count >= 2) out.push_back(d.Second);
    return out;
  }
};

TEST_F(ComputerDiscard, EachCandidateIsWeighedAgainstTheRoundedBest) {
  struct Case {
    const char* name;
    std::vector<float> values;
    int chosen;
  } cases[] = {
      {"6.4 beats a best of 6.45 held as 6", {6.45f, 6.4f}, 2},
      {"6.7 does not beat a best of 6.6 held as 7", {6.6f, 6.7f}, 1},
      {"the first of equal values wins", {5.0f, 5.0f, 4.0f}, 1},
      {"a half rounds to the even whole number", {6.5f, 6.2f}, 2},
      {"nothing to choose", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BestThrowOf(c.values), c.chosen);
  }
}

TEST_F(ComputerDiscard, TheCribTablesAsGiven) {
  for (int a = 1; a <= 13; ++a)
    for (int b = 1; b <= 13; ++b) {
      EXPECT_EQ(MyCribVal(MakeCard(1, a), MakeCard(3, b)), MyCribVal(MakeCard(4, b), MakeCard(2, a)));
      EXPECT_EQ(HisCribVal(MakeCard(1, a), MakeCard(3, b)), HisCribVal(MakeCard(4, b), MakeCard(2, a)));
    }
  EXPECT_FLOAT_EQ(MyCribVal(Card("5C"), Card("5H")), 8.8f);
  EXPECT_FLOAT_EQ(HisCribVal(Card("5C"), Card("5H")), 9.4f);
  EXPECT_FLOAT_EQ(MyCribVal(Card("2D"), Card("3S")), 7.0f);
  EXPECT_FLOAT_EQ(HisCribVal(Card("KD") + 1, Card("10S") + 5), 3.9f) << "tags play no part";
  EXPECT_FLOAT_EQ(MyCribVal(Card("10C"), Card("KC")), 2.8f);
  EXPECT_EQ(MyCribVal(0, Card("5C")), 0.0f) << "no rank";
  EXPECT_EQ(HisCribVal(Card("5C"), 0), 0.0f);
  EXPECT_NEAR(MySingleCribVal(Card("5D")), 6.3692f, 1e-4f);
  EXPECT_NEAR(HisSingleCribVal(Card("5D")), 7.1f, 1e-5f);
}

TEST_F(ComputerDiscard, ThrowsBySkillAndSeat) {
  struct Case {
    const char* name;
    std::vector<CardCode> hand;
    int skill;
    bool deals;
    std::vector<CardCode> thrown;
    int kept;
    int crib;
  } cases[] = {
      {"the fives stay with the court cards, dealer at Master", Cards({"5C", "5D", "JS", "KH", "2C", "3D"}), 5, true,
       Cards({"2C", "3D"}), 10, 7},
      {"the same, non-dealer at Master", Cards({"5C", "5D", "JS", "KH", "2C", "3D"}), 5, false, Cards({"2C", "3D"}), 10,
       7},
      {"the same, dealer at Standard", Cards({"5C", "5D", "JS", "KH", "2C", "3D"}), 2, true, Cards({"2C", "3D"}), 10,
       7},
      {"the same, non-dealer at Standard", Cards({"5C", "5D", "JS", "KH", "2C", "3D"}), 2, false, Cards({"2C", "3D"}),
       10, 7},
      {"the dealer gives his crib a ten and a jack", Cards({"2S", "3D", "4C", "6C", "10S", "JS"}), 5, true,
       Cards({"10S", "JS"}), 5, 5},
      {"the non-dealer keeps them apart", Cards({"2S", "3D", "4C", "6C", "10S", "JS"}), 5, false, Cards({"6C", "10S"}),
       5, 4},
      {"the same at Standard, dealer", Cards({"2S", "3D", "4C", "6C", "10S", "JS"}), 2, true, Cards({"10S", "JS"}), 5,
       5},
      {"the same at Standard, non-dealer", Cards({"2S", "3D", "4C", "6C", "10S", "JS"}), 2, false, Cards({"6C", "10S"}),
       5, 4},
      {"Novice keeps the most points and ignores the crib", Cards({"2S", "3D", "4C", "6C", "10S", "JS"}), 1, true,
       Cards({"6C", "10S"}), 5, 0},
      {"Novice keeps a run and a flush and feeds the other crib", Cards({"AC", "2D", "3H", "8C", "9C", "10C"}), 1,
       false, Cards({"2D", "3H"}), 7, 0},
      {"where Master keeps the run and the flush", Cards({"AC", "2D", "3H", "8C", "9C", "10C"}), 5, false,
       Cards({"2D", "3H"}), 7, 7},
      {"Novice dealer keeps six points", Cards({"2C", "3C", "8H", "9C", "10C", "KH"}), 1, true, Cards({"8H", "KH"}), 6,
       0},
      {"where a Master dealer gives his crib the two and three", Cards({"2C", "3C", "8H", "9C", "10C", "KH"}), 5, true,
       Cards({"2C", "3C"}), 3, 7},
      // 2S 5H is worth 4 + 5.5 = 9.5 and comes first; 2S 6S 6 + 3.9 = 9.9.
      {"Master holds the best as 10 too: 9.9 does not beat an earlier 9.5", Cards({"AD", "AH", "2S", "5H", "6S", "9S"}),
       5, true, Cards({"2S", "5H"}), 4, 6},
      {"Champion rounds both to 10 and keeps the first", Cards({"AD", "AH", "2S", "5H", "6S", "9S"}), 4, true,
       Cards({"2S", "5H"}), 4, 6},
      {"Standard likewise", Cards({"AD", "AH", "2S", "5H", "6S", "9S"}), 2, true, Cards({"2S", "5H"}), 4, 6},
      // 4C QS is worth 2 - 4.5 = -2.5 and comes first; 9S QS 2 - 4.1 = -2.1.
      {"Master holds -2.5 as -2: -2.1 does not beat it", Cards({"4C", "7C", "7S", "9S", "JD", "QS"}), 5, false,
       Cards({"4C", "QS"}), 2, 4},
      {"Expert rounds both to -2 and keeps the first", Cards({"4C", "7C", "7S", "9S", "JD", "QS"}), 3, false,
       Cards({"4C", "QS"}), 2, 4},
      {"non-dealer at Master", Cards({"3H", "4C", "5C", "8D", "10C", "KD"}), 5, false, Cards({"10C", "KD"}), 5, 4},
      {"non-dealer at Standard", Cards({"3H", "4C", "5C", "8D", "10C", "KD"}), 2, false, Cards({"8D", "KD"}), 5, 4},
      {"non-dealer at Novice", Cards({"3H", "4C", "5C", "8D", "10C", "KD"}), 1, false, Cards({"8D", "10C"}), 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ComputerDeals(c.deals);
    QuietSkillCheck(c.skill);
    DealComputer(c.hand);
    ComputerThrows(c.skill);
    const DiscardChoice& d = Scoring.OpponentDiscards;
    EXPECT_EQ(d.Count, 2);
    EXPECT_EQ(Thrown(d), c.thrown);
    EXPECT_EQ(d.KeptPoints, c.kept);
    EXPECT_EQ(d.CribValue, c.crib);
  }
}

TEST_F(ComputerDiscard, BelowMasterAnOverlookedCombinationCanChangeTheThrow) {
  // Just after start, in game 1, round 1, the first check fails at Standard
  // and passes at Expert (its value is 15). The first throw, 3H 4C, keeps two
  // fifteens; at Standard the first of them is overlooked, so 5C 10C (2 + 7)
  // beats it (2 + 5); at Expert 3H 4C (4 + 5) ties and comes first.
  struct Case {
    int skill;
    std::vector<CardCode> thrown;
  } cases[] = {{2, Cards({"5C", "10C"})}, {3, Cards({"3H", "4C"})}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skill);
    Scoring.SkillCheckValue = 0;
    Scoring.SkillCheckCounter = 0;
    Game.GameNumber = 1;
    ComputerDeals(true);
    DealComputer(Cards({"3H", "4C", "5C", "8D", "10C", "KD"}));
    ComputerThrows(c.skill);
    EXPECT_EQ(Thrown(Scoring.OpponentDiscards), c.thrown);
  }
}

TEST_F(ComputerDiscard, OtherDealSizes) {
  struct Case {
    const char* name;
    int dealSize;
    std::vector<CardCode> hand;
    bool deals;
    std::vector<CardCode> thrown;
    int kept;
  } cases[] = {
      {"five cards, dealer", 5, Cards({"2C", "3C", "4C", "9D", "KS"}), true, Cards({"9D", "KS"}), 6},
      {"five cards, non-dealer", 5, Cards({"2C", "3C", "4C", "9D", "KS"}), false, Cards({"9D", "KS"}), 6},
      {"seven cards, dealer", 7, Cards({"AC", "2D", "3S", "5H", "5C", "10D", "QS"}), true, Cards({"2D", "3S"}), 10},
      {"seven cards, non-dealer", 7, Cards({"AC", "2D", "3S", "5H", "5C", "10D", "QS"}), false, Cards({"AC", "10D"}),
       10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rules().Deal6 = 0;
    Rules().Deal5 = c.dealSize == 5 ? -1 : 0;
    Rules().Deal7 = c.dealSize == 7 ? -1 : 0;
    ComputerDeals(c.deals);
    DealComputer(c.hand);
    ComputerThrows(5);
    EXPECT_EQ(Thrown(Scoring.OpponentDiscards), c.thrown);
    EXPECT_EQ(Scoring.OpponentDiscards.KeptPoints, c.kept);
  }
}

TEST_F(ComputerDiscard, CarefreeThrowsItsFirstCardsUnseen) {
  DealComputer(Cards({"5C", "5D", "5S", "JH", "2C", "3D"}));
  Scoring.PegScores[kScoreFifteen] = 6;
  ComputerThrows(0);
  EXPECT_EQ(Thrown(Scoring.OpponentDiscards), Cards({"5C", "5D"}));
  EXPECT_EQ(Scoring.OpponentDiscards.KeptPoints, 0);
  EXPECT_EQ(Scoring.OpponentDiscards.CribValue, 0);
  EXPECT_EQ(Scoring.PegScores[kScoreFifteen], 0);
  EXPECT_EQ(Scoring.SkillCheckCounter, 0) << "the engine is not asked";

  Rules().DealCrib = -1;
  Game.OpponentCribCount = 1;
  DealComputer(Cards({"5C", "5D", "5S", "JH", "2C"}));
  ComputerThrows(0);
  EXPECT_EQ(Thrown(Scoring.OpponentDiscards), Cards({"5C"}));
}

TEST_F(ComputerDiscard, TheComputersTurnIsShownWhileItThinks) {
  DealComputer(Cards({"5C", "5D", "JS", "KH", "2C", "3D"}));
  Game.WhoseTurn = kPlayerSide;
  ComputerThrows(3);
  EXPECT_TRUE(Game.MustWait) << "clearing it is the caller's business";
  EXPECT_EQ(Game.WhoseTurn, kOpponentSide);
  EXPECT_EQ(Game.PlayStatus, kStatusOpponentActs);
  EXPECT_EQ(Layout.StatusCode, 10);
  for (int kind : {kScoreFifteen, kScorePair, kScoreSequence, kScoreFlush})
    EXPECT_EQ(Scoring.PegScores[kind], 0) << "the trial runs leave nothing to peg";
}

TEST_F(ComputerDiscard, TheKeptCardsScoreWithoutAStarter) {
  // The jack's suit matches the card where the starter will lie: no nob yet.
  SetStarter(Card("4H"));
  ComputerDeals(false);
  DealComputer(Cards({"JH", "QH", "KH", "9C", "2D", "7S"}));
  ComputerThrows(5);
  EXPECT_EQ(Scoring.OpponentDiscards.KeptPoints, 3) << "the run of three only";
}

TEST_F(ComputerDiscard, OneCardToTheCrib) {
  Rules().Deal6 = 0;
  Rules().Deal5 = -1;
  Rules().DealCrib = -1;
  Game.OpponentCribCount = 1;
  Game.OpponentCribCards[1] = Card("5C");  // the dealt card does not enter the value
  // Throwing a five is worth its row's mean: 6.37 to one's own crib, 7.1 to
  // the other's; a ten or a king little more than 3.7 and 4.6.
  struct Case {
    bool deals;
    int skill;
    CardCode thrown;
    int kept;
    int crib;
  } cases[] = {
      // The second five is worth as much as the first, more than the first held as 10.
      {true, 5, Card("5S"), 4, 6},
      {false, 5, Card("KC"), 6, 5},
      {true, 1, Card("10D"), 6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.deals << " " << c.skill);
    ComputerDeals(c.deals);
    DealComputer(Cards({"5H", "5S", "10D", "KC"}));
    ComputerThrows(c.skill);
    EXPECT_EQ(Scoring.OpponentDiscards.Count, 1);
    EXPECT_EQ(Scoring.OpponentDiscards.First, c.thrown);
    EXPECT_EQ(Scoring.OpponentDiscards.KeptPoints, c.kept);
    EXPECT_EQ(Scoring.OpponentDiscards.CribValue, c.crib);
  }
}

TEST_F(ComputerDiscard, TheHintAdvisesHandPositions) {
  Scoring.HintDiscards.Second = 77;
  ComputerDeals(true);  // the player is the non-dealer
  DealPlayer(Cards({"2S", "3D", "4C", "6C", "10S", "JS"}));
  PlayerAsksForAHint();
  EXPECT_EQ(Scoring.HintDiscards.Count, 2);
  EXPECT_EQ(Scoring.HintDiscards.First, 4);
  EXPECT_EQ(Scoring.HintDiscards.Second, 5);
  EXPECT_EQ(Scoring.HintDiscards.KeptPoints, 5);
  EXPECT_EQ(Scoring.HintDiscards.CribValue, 4);

  ComputerDeals(false);
  PlayerAsksForAHint();
  EXPECT_EQ(Scoring.HintDiscards.First, 5);
  EXPECT_EQ(Scoring.HintDiscards.Second, 6);
}

TEST_F(ComputerDiscard, AfterOneCardTheHintValuesThePairWithIt) {
  // The five is in the crib already. Every candidate is weighed against the
  // best so far held as a whole number, so an early card that comes within
  // rounding of the best is kept.
  Game.PlayerCribCount = 1;
  Game.PlayerCribCards[1] = Card("5D");
  DealPlayer(Cards({"4C", "6D", "10S", "JH", "KC"}));
  struct Case {
    bool playerDeals;
    int position;
    int crib;
  } cases[] = {{true, 2, 7}, {false, 1, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playerDeals);
    ComputerDeals(!c.playerDeals);
    PlayerAsksForAHint();
    EXPECT_EQ(Scoring.HintDiscards.Count, 1);
    EXPECT_EQ(Scoring.HintDiscards.First, c.position);
    EXPECT_EQ(Scoring.HintDiscards.CribValue, c.crib);
  }
}

TEST_F(ComputerDiscard, WithOneCardToTheCribTheHintAdvisesOnePosition) {
  Rules().DealCrib = -1;
  Game.PlayerCribCount = 1;
  Game.PlayerCribCards[1] = Card("9C");
  ComputerDeals(false);  // the player deals
  DealPlayer(Cards({"5H", "5S", "10D", "KC"}));
  PlayerAsksForAHint();
  EXPECT_EQ(Scoring.HintDiscards.Count, 1);
  EXPECT_EQ(Scoring.HintDiscards.First, 2) << "the second five: its value beats the first's held as a whole number";
}

TEST_F(ComputerDiscard, EmptySlotsAreSkipped) {
  ComputerDeals(true);
  DealComputer(Cards({"5C", "5D", "JS", "KH", "2C", "3D"}));
  Game.OpponentHand[5] = kEmptySlot;
  Game.OpponentHand[1] = kEmptySlot;
  Game.OpponentHandCount = 6;
  ComputerThrows(5);
  // Left: 5D JS KH 3D. The five and the jack in its own crib (7.0) are
  // worth more than keeping a fifteen (2 + 3.9 at best).
  EXPECT_EQ(Thrown(Scoring.OpponentDiscards), Cards({"5D", "JS"}));
  EXPECT_EQ(Scoring.OpponentDiscards.KeptPoints, 0);
}

TEST_F(ComputerDiscard, AFailureStillThrowsCardsOfTheHand) {
  App.ContinueMode = true;
  Scoring.OpponentDiscards = DiscardChoice{2, Card("AS"), Card("2S"), 9, 9};  // stale
  DealComputer(Cards({"5C", "5D", "JS", "KH", "2C", "3D", "4H", "6H"}));      // one card more than a hand holds
  Game.OpponentHand[1] = kEmptySlot;
  ComputerThrows(5);
  ASSERT_EQ(systemBoxes.size(), 1);
  EXPECT_TRUE(systemBoxes[0].contains("Playlogic:SelectCandidates (5)"));
  EXPECT_EQ(Thrown(Scoring.OpponentDiscards), Cards({"5D", "JS"}));
  EXPECT_EQ(Scoring.OpponentDiscards.KeptPoints, 0);
  EXPECT_EQ(Scoring.OpponentDiscards.CribValue, 0);
}

}  // namespace
