// Whether a combination is already covered by an item of the list.

#include <array>

#include "tests/rules/scoring/scoring_support.h"

namespace {

using testcards::Card;
using testcards::Cards;

// CardsUsed searches the items in PegScenario for one of the same kind that already accounts for a
// combination, and returns its number counted from 1, or 0 if there is none. The tests build that
// list by hand with AddItem and pass combinations through Combo. Phase and ClaimingMuggins alter
// the answer for pairs, and runs may also raise SequenceOverlap, so these are set before each
// call. The last test lets CreatePegScenario fill the list itself.
class Coverage : public ScoringTest {
 protected:
  static ScoreItem& AddItem(ScoreType kind, const std::vector<CardCode>& cards, int points = 2) {
    ScoreItem& item = Scoring.PegScenario[++Scoring.PegScenarioCount];
    // The slot may hold an item from an earlier case, because the cases reset only the count.
    item = ScoreItem{};
    item.Kind = kind;
    item.NumCards = static_cast<std::int16_t>(cards.size());
    for (size_t k = 0; k < cards.size(); ++k) item.Cards[k] = cards[k];
    item.Points = static_cast<std::int16_t>(points);
    return item;
  }
  // Unused places stay 0, and at most ten cards fit.
  static std::array<CardCode, 10> Combo(const std::vector<CardCode>& cards) {
    std::array<CardCode, 10> out{};
    for (size_t k = 0; k < cards.size(); ++k) out[k] = cards[k];
    return out;
  }
};

// A run is covered when it lies inside a recorded one or overlaps it at the end: 4 5 6 against 3 4
// 5 returns 1 and raises the flag. A longer run, or one with a different five, counts as new.
TEST_F(Coverage, CasesOfOneItem) {
  struct Case {
    const char* name;
    ScoreType kind;
    std::vector<CardCode> item;
    std::vector<CardCode> combination;
    // Sets both the phase and the claim. Only then may a pair royal be claimed over a recorded
    // pair.
    bool mugginsInPlay;
    int result;
    bool overlap;
  } cases[] = {
      {"the same fifteen", kScoreFifteen, Cards({"5C", "JS"}), Cards({"5C", "JS"}), false, 1, false},
      {"another fifteen", kScoreFifteen, Cards({"5C", "JS"}), Cards({"5C", "10D"}), false, 0, false},
      {"a pair inside a pair royal", kScorePair, Cards({"7C", "7D", "7H"}), Cards({"7C", "7D"}), false, 1, false},
      {"a pair royal claimed over a pair in the play", kScorePair, Cards({"7D", "7H"}), Cards({"7C", "7D", "7H"}), true,
       0, false},
      {"a pair royal over a pair outside a claim", kScorePair, Cards({"7D", "7H"}), Cards({"7C", "7D", "7H"}), false, 1,
       false},
      {"a run overlapping a run", kScoreSequence, Cards({"3C", "4D", "5S"}), Cards({"4D", "5S", "6H"}), false, 1, true},
      {"the other run of a double run", kScoreSequence, Cards({"3C", "4D", "5S"}), Cards({"3C", "4D", "5H"}), false, 0,
       false},
      {"a run extending a run", kScoreSequence, Cards({"3C", "4D", "5S"}), Cards({"3C", "4D", "5S", "6H"}), false, 0,
       false},
      {"a run inside a run", kScoreSequence, Cards({"3C", "4D", "5S", "6H"}), Cards({"4D", "5S", "6H"}), false, 1,
       false},
      {"another kind covers nothing", kScoreSequence, Cards({"5C", "JS"}), Cards({"5C", "JS"}), false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scoring.PegScenarioCount = 0;
    // Cleared so that a raised flag can only come from this case's call.
    Scoring.SequenceOverlap = false;
    Game.RoundPhase = c.mugginsInPlay ? kPhasePlay : kPhaseShow;
    Scoring.ClaimingMuggins = c.mugginsInPlay;
    // This case stores a fifteen and asks about a sequence with the same cards.
    const bool otherKind = std::string(c.name) == "another kind covers nothing";
    AddItem(otherKind ? kScoreFifteen : c.kind, c.item);
    EXPECT_EQ(CardsUsed(c.kind, Combo(c.combination)), c.result);
    EXPECT_EQ(Scoring.SequenceOverlap, c.overlap);
  }
}

// The tag is tried on the recorded card first, then on the card asked about.
TEST_F(Coverage, TagsPlayNoPart) {
  AddItem(kScoreFifteen, {static_cast<CardCode>(Card("5C") + 1), Card("JS")});
  EXPECT_EQ(CardsUsed(kScoreFifteen, Combo(Cards({"5C", "JS"}))), 1);
  EXPECT_EQ(CardsUsed(kScoreFifteen, Combo({Card("5C"), static_cast<CardCode>(Card("JS") + 2)})), 1);
}

// Items 1 and 3 both hold the two sevens, and the later number is returned. Item 2 is of another
// kind.
TEST_F(Coverage, TheLastCoveringItemIsReturned) {
  AddItem(kScorePair, Cards({"7C", "7D", "7H"}));
  AddItem(kScoreFifteen, Cards({"7C", "8D"}));
  AddItem(kScorePair, Cards({"7C", "7D"}));
  EXPECT_EQ(CardsUsed(kScorePair, Combo(Cards({"7C", "7D"}))), 3);
}

// Points of -1 mark the overlooked item. The first run found inside it is let through with 0 and
// the mark becomes -2, after which the item covers like any other.
TEST_F(Coverage, AnOverlookedItemGivesOneSecondChance) {
  AddItem(kScoreSequence, Cards({"3C", "4D", "5S", "6H"}), -1);
  EXPECT_EQ(CardsUsed(kScoreSequence, Combo(Cards({"3C", "4D", "5S"}))), 0);
  EXPECT_EQ(Scoring.PegScenario[1].Points, -2);
  EXPECT_EQ(CardsUsed(kScoreSequence, Combo(Cards({"4D", "5S", "6H"}))), 1) << "the chance is spent";
  EXPECT_EQ(Scoring.PegScenario[1].Points, -2);
}

TEST_F(Coverage, AnEmptyListCoversNothing) { EXPECT_EQ(CardsUsed(kScoreFifteen, Combo(Cards({"5C", "JS"}))), 0); }

TEST_F(Coverage, TheEngineRecordsEachCombinationOnce) {
  // A run recorded in this run covers its own shorter runs; a pair royal its pairs.
  Game.RoundPhase = kPhaseShow;
  Game.ShowHandOwner = kOpponentSide;
  Game.WhoseTurn = kOpponentSide;
  SetStarter(Card("8C"));
  FillPegTest(Cards({"9D", "9S", "9H", "10C"}), 1, Card("8C"));
  CreatePegScenario(kOpponentSide, kFilterAll, kStopNever);
  // The three nines appear once, for 6, with no separate pairs. Each nine makes its own run with
  // the eight and the ten, so three runs of 3 remain.
  EXPECT_EQ(NewItems(), QStringList({"P 9D 9S 9H 6", "S 8C 9D 10C 3", "S 8C 9S 10C 3", "S 8C 9H 10C 3"}));
  EXPECT_EQ(Scoring.ClaimRepeats, 0);
}

}  // namespace
