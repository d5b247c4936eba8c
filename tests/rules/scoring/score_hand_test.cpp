// The plain scorer: a hand, a crib or the newest cards of the play in, the
// scored combinations out, with no game state set up; and the same lists as
// the game's scoring engine gives for many card sets.

#include "rules/scoring/score_hand.h"

#include <gtest/gtest.h>

#include "tests/rules/scoring/card_notation.h"
#include "tests/rules/scoring/flush_cases.h"
#include "tests/rules/scoring/scoring_support.h"

namespace {

using testcards::Card;
using testcards::Cards;

// The combinations as "kind cards points" ("F 5C JS 2"), his nob as "N 1".
QStringList Describe(const ScoreList& list) {
  // The kind's numeric value is the index, so this order must match the numbering of ScoreType.
  // ScoringTest::NewItems holds the same table; a new kind needs an entry and a higher bound in
  // both, or it prints as "?".
  static const char* const kLetters[] = {"?", "E", "H", "N", "F", "W", "T", "P", "S", "G", "Fl", "L"};
  QStringList out;
  for (const ScoredCombination& c : list) {
    QStringList parts{c.kind >= 0 && c.kind <= 11 ? kLetters[c.kind] : "?"};
    // A nob does carry its jack in `cards`, but the text leaves it out, as NewItems does for the
    // engine's list.
    if (c.kind != kScoreNob)
      for (int k = 0; k < c.numCards; ++k) parts << ShortCardDesc(c.cards[k]);
    parts << QString::number(c.points);
    out << parts.join(' ');
  }
  return out;
}

// The phase stays at the context's default, which scores a hand or crib; Play sets its own phase.
ScoreList Show(const std::vector<CardCode>& cards, CardCode starter, ScoreRules rules = {}, bool crib = false) {
  ScoreContext context;
  context.crib = crib;
  context.rules = rules;
  ScoreList list;
  ScoreCombinations(cards.data(), static_cast<int>(cards.size()), starter, context, list);
  return list;
}

// `before` in the order laid, then `card`.
ScoreList Play(const std::vector<CardCode>& before, CardCode card, ScoreRules rules = {}) {
  // The scorer gets the newest card first and the rest backwards from it: 4C 6D laid and then 5S
  // go in as 5S 6D 4C. The order matters because pairs, runs and flushes of the play must use the
  // newest cards. `count` is the total before the new card, here 4 + 6 = 10.
  std::vector<CardCode> cards{card};
  ScoreContext context;
  context.phase = ScorePhase::Play;
  context.rules = rules;
  for (auto it = before.rbegin(); it != before.rend(); ++it) {
    cards.push_back(*it);
    context.count += PointsOf(*it);
  }
  ScoreList list;
  // The 0 stands for no starter.
  ScoreCombinations(cards.data(), static_cast<int>(cards.size()), 0, context, list);
  return list;
}

ScoreRules Deal(int size) {
  ScoreRules rules;
  rules.dealSize = size;
  return rules;
}

TEST(PlainScorer, TheTwentyNineHand) {
  // Each of the four fives makes fifteen with the jack and each three of them makes one more, so
  // eight fifteens give 16; the four fives give 12 as one item and the nob 1. The expected list
  // also fixes the order: nob first, short fifteens before long ones, spades before hearts as in
  // the card codes.
  const ScoreList list = Show(Cards({"5C", "5D", "5H", "JS"}), Card("5S"), Deal(6));
  EXPECT_EQ(Describe(list), QStringList({"N 1", "F 5C JS 2", "F 5D JS 2", "F 5S JS 2", "F 5H JS 2", "F 5C 5D 5S 2",
                                         "F 5C 5D 5H 2", "F 5C 5S 5H 2", "F 5D 5S 5H 2", "P 5C 5D 5S 5H 12"}));
  EXPECT_EQ(list.total, 29);
  EXPECT_EQ(list.PointsOf(kScoreFifteen), 16);
  EXPECT_EQ(list.items[0].cards[0], Card("JS")) << "his nob names the jack";
  // The engine's nob has no card, so the conversion must drop the jack that the plain item keeps,
  // or the comparisons with the engine further down would fail.
  EXPECT_EQ(ToScoreItem(list.items[0], kOpponentSide, kTurnOpponentHand).Card(1), 0) << "a nob item keeps no card";
}

TEST(PlainScorer, CombinationsOfTheShow) {
  // `rules` is filled by position: the second value turns on twenty-fives, the third gives two
  // points for a run of three. Reordering the fields of ScoreRules would change what these rows
  // test.
  struct Case {
    const char* name;
    const char* hand[4];
    const char* starter;
    ScoreRules rules;
    QStringList items;
    int total;
  } cases[] = {
      {"double run", {"3C", "4C", "4D", "5H"}, "9S", {}, {"P 4C 4D 2", "S 3C 4C 5H 3", "S 3C 4D 5H 3"}, 8},
      {"a run of four hides its runs of three",
       {"3C", "4D", "5S", "6H"},
       "JC",
       {},
       {"F 5S JC 2", "F 4D 5S 6H 2", "S 3C 4D 5S 6H 4"},
       8},
      {"triple run",
       {"3C", "3D", "3S", "4H"},
       "5C",
       {},
       {"F 3C 3D 4H 5C 2", "F 3C 3S 4H 5C 2", "F 3D 3S 4H 5C 2", "P 3C 3D 3S 6", "S 3C 4H 5C 3", "S 3D 4H 5C 3",
        "S 3S 4H 5C 3"},
       21},
      {"double double run",
       {"3C", "3D", "4C", "4D"},
       "5H",
       {},
       {"F 3C 3D 4C 5H 2", "F 3C 3D 4D 5H 2", "P 3C 3D 2", "P 4C 4D 2", "S 3C 4C 5H 3", "S 3C 4D 5H 3", "S 3D 4C 5H 3",
        "S 3D 4D 5H 3"},
       20},
      {"three fives and a four make three runs",
       {"3C", "4C", "5C", "5D"},
       "5S",
       {},
       {"F 5C 5D 5S 2", "P 5C 5D 5S 6", "S 3C 4C 5C 3", "S 3C 4C 5D 3", "S 3C 4C 5S 3"},
       17},
      {"the ace does not follow the king", {"10C", "JD", "QS", "KH"}, "AC", {}, {"S 10C JD QS KH 4"}, 4},
      {"a pair royal is one item", {"7C", "7D", "7S", "KH"}, "9D", {}, {"P 7C 7D 7S 6"}, 6},
      {"nothing", {"2C", "4D", "6S", "8H"}, "QC", {}, {}, 0},
      {"two for a run of three",
       {"3C", "4C", "4D", "5H"},
       "9S",
       {5, false, true},
       {"P 4C 4D 2", "S 3C 4C 5H 2", "S 3C 4D 5H 2"},
       6},
      {"a run of four scores four under the rule of two",
       {"3C", "4D", "5S", "6H"},
       "9C",
       {5, false, true},
       {"F 6H 9C 2", "F 4D 5S 6H 2", "S 3C 4D 5S 6H 4"},
       8},
      {"twenty-five after the fifteens",
       {"AH", "5H", "10C", "10D"},
       "KS",
       {5, true},
       {"F 5H 10C 2", "F 5H 10D 2", "F 5H KS 2", "W 5H 10C 10D 2", "W 5H 10C KS 2", "W 5H 10D KS 2", "P 10C 10D 2"},
       14},
      {"no twenty-five without the rule",
       {"AH", "5H", "10C", "10D"},
       "KS",
       {},
       {"F 5H 10C 2", "F 5H 10D 2", "F 5H KS 2", "P 10C 10D 2"},
       8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CardCode> hand;
    for (const char* card : c.hand) hand.push_back(Card(card));
    const ScoreList list = Show(hand, Card(c.starter), c.rules);
    // The lists must agree in order too, not only in content. The total is kept by the scorer
    // itself and so checked apart: three fifteens, three twenty-fives and a pair give 6 + 6 + 2 =
    // 14.
    EXPECT_EQ(Describe(list), c.items);
    EXPECT_EQ(list.total, c.total);
  }
}

TEST(PlainScorer, AHandFlushKeepsTheGivenOrderTheStarterLast) {
  // Fifteens and runs are listed in rank order, but a flush keeps the cards as handed in, with the
  // starter behind them.
  const QStringList items = Describe(Show(Cards({"KH", "2H", "9H", "6H"}), Card("5H"), Deal(6)));
  ASSERT_FALSE(items.isEmpty());
  EXPECT_EQ(items.last(), "Fl KH 2H 9H 6H 5H 5");
}

TEST(PlainScorer, FlushesByDealSize) {
  for (const testcards::FlushCase& c : testcards::FlushCasesByDealSize()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Show(c.cards, Card(c.starter), Deal(c.deal), c.crib).PointsOf(kScoreFlush), c.flush);
  }
}

TEST(PlainScorer, HisNobFromAnyCardOfTheCrib) {
  // The jack lies third, so a search that stopped at the first cards of the crib would miss it.
  const ScoreList list = Show(Cards({"2C", "7D", "JH", "9S"}), Card("4H"), {}, true);
  ASSERT_GT(list.count, 0);
  EXPECT_EQ(Describe(list).first(), "N 1");
  EXPECT_EQ(Show(Cards({"2C", "7D", "JS", "9S"}), Card("4H")).PointsOf(kScoreNob), 0) << "a jack of another suit";
  // A jack turned up matches its own suit, so the search must cover the hand's cards only.
  EXPECT_EQ(Show(Cards({"2C", "7D", "5S", "9S"}), Card("JH")).PointsOf(kScoreNob), 0) << "the starter is no nob";
}

TEST(PlainScorer, SmallAndBadSetsScoreLittle) {
  EXPECT_EQ(Describe(Show(Cards({"JH"}), Card("4H"))), QStringList({"N 1"}));
  EXPECT_TRUE(Describe(Show({}, 0)).isEmpty());
  // The five and the ten would make a fifteen on their own; the empty list shows that a bad
  // starter rejects the whole set.
  EXPECT_TRUE(Describe(Show(Cards({"5C", "10D"}), 999)).isEmpty()) << "no such card";
  EXPECT_TRUE(Describe(Show(std::vector<CardCode>(10, Card("5C")), Card("KD"))).isEmpty()) << "more than ten cards";
}

TEST(PlainScorer, ThePlay) {
  // `before` is in the order laid. A fifteen or thirty-one needs the whole count: 3C 10D 5H comes
  // to 18 and scores nothing, though the last two make fifteen. A twenty-five may come from the
  // newest cards alone: at 4 + 10 + 10 + 5 = 29 the last three still make it. The fourth value of
  // `rules` turns on flushes in the play.
  struct Case {
    const char* name;
    std::vector<CardCode> before;
    const char* card;
    ScoreRules rules;
    QStringList items;
  } cases[] = {
      {"a run ends with the card just played", Cards({"4C", "6D"}), "5S", {}, {"F 4C 5S 6D 2", "S 4C 5S 6D 3"}},
      {"a run of four on it", Cards({"4C", "6D", "5S"}), "3H", {}, {"S 3H 4C 5S 6D 4"}},
      {"a run uses only the newest cards", Cards({"5C", "6D", "9S"}), "7H", {}, {}},
      {"21 and a ten make thirty-one", Cards({"KC", "QD", "AS"}), "10H", {}, {"T AS 10H QD KC 2"}},
      {"the same under twenty-five", Cards({"KC", "QD", "AS"}), "10H", {5, true}, {"T AS 10H QD KC 2"}},
      {"24 and a seven make thirty-one", Cards({"4C", "10D", "10S"}), "7H", {5, true}, {"T 4C 7H 10D 10S 2"}},
      {"the newest cards make twenty-five at a count of 29",
       Cards({"4C", "10D", "10S"}),
       "5H",
       {5, true},
       {"W 5H 10D 10S 2"}},
      {"KD 5H QC make twenty-five on a four", Cards({"4H", "KD", "5H"}), "QC", {5, true}, {"W 5H QC KD 2"}},
      {"twenty and a five make twenty-five", Cards({"10C", "10D"}), "5H", {5, true}, {"W 5H 10C 10D 2"}},
      {"twenty-five is no score without the rule", Cards({"10C", "10D"}), "5H", {}, {}},
      {"ten and a five make fifteen", Cards({"10C"}), "5H", {}, {"F 5H 10C 2"}},
      {"a fifteen needs every card of the count", Cards({"3C", "10D"}), "5H", {}, {}},
      {"a flush of the newest cards", Cards({"2H", "5H"}), "9H", {5, false, false, true}, {"Fl 2H 5H 9H 3"}},
      {"a longer flush", Cards({"2H", "5H", "9H"}), "3H", {5, false, false, true}, {"Fl 2H 3H 5H 9H 4"}},
      {"a spade breaks the flush", Cards({"2H", "5H", "7S"}), "9H", {5, false, false, true}, {}},
      {"no flush without the rule", Cards({"2H", "5H"}), "9H", {}, {}},
      {"a run and a flush", Cards({"3H", "4H"}), "5H", {5, false, false, true}, {"S 3H 4H 5H 3", "Fl 3H 4H 5H 3"}},
      {"a pair royal with a fifteen", Cards({"5C", "5D"}), "5S", {}, {"F 5C 5D 5S 2", "P 5C 5D 5S 6"}},
      {"the first card of a count scores nothing", {}, "5C", {}, {}},
      {"pairs use the newest cards", Cards({"7C", "7D", "2S"}), "2H", {}, {"P 2S 2H 2"}},
      {"a pair royal of the newest", Cards({"7C", "7D", "2S", "2H"}), "2D", {}, {"P 2D 2S 2H 6"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Describe(Play(c.before, Card(c.card), c.rules)), c.items);
  }
}

// The game's engine and the plain scorer give the same items, in the same
// order with the same cards, for many hands, cribs and counts of the play.
class PlainScorerAgainstEngine : public ScoringTest {
 protected:
  // The seed is fixed and each test gets a fresh fixture, so a test draws the same cards in every
  // run and a failing set can be found again by its number.
  std::uint32_t seed_ = 12345;
  int Next(int n) {
    // Unsigned arithmetic wraps at 32 bits, which the generator relies on. Its low bits repeat
    // after few steps, so eight are shifted out before the remainder is taken. `n` must be above
    // zero.
    seed_ = seed_ * 1103515245u + 12345u;
    return static_cast<int>((seed_ >> 8) % static_cast<std::uint32_t>(n));
  }
  // n different cards of the deck.
  std::vector<CardCode> Draw(int n) {
    std::vector<CardCode> out;
    while (static_cast<int>(out.size()) < n) {
      // Codes run from 10 to 520 in steps of ten, leaving the last digit free for a tag. Repeats
      // are drawn again, so with `n` above 52 the loop would not end.
      const CardCode c = static_cast<CardCode>(10 * (Next(52) + 1));
      if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    }
    return out;
  }
  static void ExpectSameItems(const ScoreList& list) {
    // The engine's new items follow PegScenarioBase and the plain list starts at 0: with a base of
    // 2, item 0 is held against entry 3. Call this straight after the engine's run, before another
    // replaces the list. A failed ASSERT leaves only this function, so the callers look at
    // HasFailure.
    ASSERT_EQ(list.count, Scoring.PegScenarioCount - Scoring.PegScenarioBase);
    int total = 0;
    for (int i = 0; i < list.count; ++i) {
      const ScoreItem want = Scoring.PegScenario[Scoring.PegScenarioBase + 1 + i];
      // Side and turn are copied from the engine's item, so they are not compared here.
      const ScoreItem got = ToScoreItem(list.items[i], want.Side, want.Turn);
      EXPECT_EQ(got.Kind, want.Kind) << i;
      EXPECT_EQ(got.Points, want.Points) << i;
      ASSERT_EQ(got.NumCards, want.NumCards) << i;
      for (int k = 1; k <= got.NumCards; ++k) EXPECT_EQ(got.Card(k), want.Card(k)) << i;
      total += got.Points;
    }
    EXPECT_EQ(total, list.total);
  }
};

TEST_F(PlainScorerAgainstEngine, HandsAndCribs) {
  Rules().OpponentSkill = 5;  // a Master overlooks nothing
  for (int deal : {3, 5, 6, 7})
    for (int rule = 0; rule < 4; ++rule) {
      ResetOptionSet();
      // Set after each reset, so the count runs at this skill whatever ResetOptionSet leaves
      // there.
      Rules().OpponentSkill = 5;
      Rules().Deal3 = deal == 3;
      Rules().Deal6 = deal == 6;
      Rules().Deal7 = deal == 7;
      // The two bits of `rule` give the four mixtures: 0 neither rule, 1 twenty-fives, 2 two for a
      // run, 3 both. ScoreRulesInForce must be read after these flags are set.
      Rules().TwentyFive = (rule & 1) ? -1 : 0;
      Rules().TwoForSeq = (rule & 2) ? -1 : 0;
      const ScoreRules rules = ScoreRulesInForce();
      const int handSize = deal == 7 ? 5 : deal == 6 ? 4 : 3;
      for (int i = 0; i < 1500; ++i) {
        SCOPED_TRACE(testing::Message() << "deal " << deal << " rule " << rule << " set " << i);
        const std::vector<CardCode> cards = Draw(handSize + 1);
        const std::vector<CardCode> hand(cards.begin(), cards.end() - 1);
        std::vector<CardCode> tagged;
        // CountComputerHand gives the engine the hand with tag 1 and a bare starter. Cards are
        // compared code by code, so the plain scorer needs the same tags. Crib cards go in
        // untagged on both sides.
        for (CardCode c : hand) tagged.push_back(static_cast<CardCode>(c + 1));
        CountComputerHand(hand, cards.back());
        ExpectSameItems(Show(tagged, cards.back(), rules));
        // The crib has four cards at every deal size, so for other hand sizes a crib with every
        // fourth set is enough.
        if (handSize == 4 || i % 4 == 0) {
          const std::vector<CardCode> crib = Draw(5);
          CountComputerCrib({crib.begin(), crib.end() - 1}, crib.back());
          ExpectSameItems(Show({crib.begin(), crib.end() - 1}, crib.back(), rules, true));
        }
        if (HasFailure()) return;
      }
    }
}

TEST_F(PlainScorerAgainstEngine, CountsOfThePlay) {
  for (int rule = 0; rule < 8; ++rule) {
    ResetOptionSet();
    Rules().TwentyFive = (rule & 1) ? -1 : 0;
    Rules().TwoForSeq = (rule & 2) ? -1 : 0;
    Rules().PlayFlush = (rule & 4) ? -1 : 0;
    const ScoreRules rules = ScoreRulesInForce();
    for (int i = 0; i < 400; ++i) {
      SCOPED_TRACE(testing::Message() << "rule " << rule << " count " << i);
      // A count of low cards, so that runs, pairs and long counts come often.
      Game.PlayedCount = 0;
      // PlayedCount must be 0 by now, since NewCount starts the count at the card after it.
      NewCount();
      std::vector<CardCode> laid;
      int count = 0;
      for (const CardCode c : Draw(12)) {
        if (Valueof(c) > 7 && Next(3) != 0) continue;
        // Tested before the card is laid: at 28 a three goes down for 31, while a four ends the
        // count.
        if (count + PointsOf(c) > 31 || laid.size() >= 9) break;
        Lay(c);
        // The engine tags the card being laid; the plain scorer keeps tags as given.
        const ScoreList list = Play(laid, static_cast<CardCode>(c + 1), rules);
        ExpectSameItems(list);
        // Added only after both have scored, because Play puts the new card in itself and would
        // otherwise count it twice.
        laid.push_back(c);
        count += PointsOf(c);
        if (HasFailure()) return;
      }
    }
  }
}

}  // namespace
