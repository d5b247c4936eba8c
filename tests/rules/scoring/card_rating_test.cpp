// The rating of a card to lay when no card scores: the bonuses and
// penalties around 100, at Master where every consideration is taken.

#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/playlogic.h"
#include "rules/scoring/scoring_state.h"
#include "tests/support/test_support.h"

#include <vector>

namespace {

// Checks the number CardPlayAssessment gives a card, first against exact sums and then over a
// sweep of counts and ranks. Pile writes the state the rating depends on into Game, and the test
// passes in the card and how many of its rank are held. The skill is forced to 5 after the base
// SetUp, since the expected sums hold for that level.
class CardRating : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Scoring.SkillInForce = 5;
  }
  // The pile as one count from slot `countStart`; the cards are the opponent's.
  static void Pile(const std::vector<int>& ranks, int countStart = 1) {
    Game.PlayedCount = 0;
    for (int r : ranks) Game.PlayedPile[++Game.PlayedCount] = static_cast<CardCode>(MakeCard(2, r) + 1);
    // A start beyond the last card means an empty count: with one card and a start of 2, that card
    // belongs to the count before and the next card is a lead.
    Game.CountStart = static_cast<std::int16_t>(countStart);
  }
};

TEST_F(CardRating, TheRulesInTheirOrder) {
  // Ratings are spelled out term by term. Both cases making 21 start from a count of 15, but a 6
  // laid on a 5 rates 72 and on a 3 rates 82, the nearer rank costing 10. The +10 for a held pair
  // needs room for three: 10 + 18 = 28 fits, 23 + 9 = 32 does not.
  struct Case {
    const char* what;
    std::vector<int> pile;
    int countStart;
    int rank, sameRank, rating;
  } cases[] = {
      {"a 4 led with another 4 held", {}, 1, 4, 2, 125 + 10 - 2},
      {"a 4 led alone", {}, 1, 4, 1, 125 - 2},
      {"a 4 led on a 3 of the last count", {3}, 2, 4, 1, 125 - 10 - 2},
      {"a 4 led on a 6 of the last count", {6}, 2, 4, 1, 125 - 10 - 2},
      {"a 4 led on a 9 of the last count", {9}, 2, 4, 1, 125 - 2},
      {"a 6 making 21 on a ten", {10, 5}, 1, 6, 1, 100 - 10 - 15 - 3},
      {"a 6 making 21 on a 9", {10, 2, 3}, 1, 6, 1, 100 - 15 - 3},
      {"a king on a queen, room 21", {12}, 1, 13, 1, 100 - 10 - 5},
      {"a queen on a king, room 21", {13}, 1, 12, 1, 100 - 10 - 5},
      {"an ace on a 2 with room 2 falls to the general case", {10, 10, 7, 2}, 1, 1, 1, 90},
      {"a pair possible with room for the royal", {13}, 1, 6, 2, 100 + 10 - 3},
      {"a pair possible without room for the royal", {10, 10, 3}, 1, 3, 2, 100 - 3 - 1},
      {"a card that passes 31", {10, 10, 9}, 1, 5, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pile(c.pile, c.countStart);
    EXPECT_EQ(CardPlayAssessment(MakeCard(1, c.rank), c.sameRank), c.rating);
  }
}

TEST_F(CardRating, EveryCardThatFitsRatesAboveZero) {
  for (int count = 0; count <= 30; ++count) {
    const int tens = count / 10, rest = count % 10;
    std::vector<int> pile(tens, 10);
    if (rest) pile.push_back(rest);
    // A nonzero top matters only at count 0, where it stands as the last card of the previous
    // count; at other counts the same pile is simply rated again.
    for (int top : {0, 1, 5, 12}) {
      std::vector<int> p = pile;
      if (top && count == 0) p = {top};
      Pile(p, count == 0 && top ? 2 : 1);
      for (int rank = 1; rank <= 13; ++rank)
        for (int same : {1, 2}) {
          // Zero is kept for a card that would pass 31, so a fitting card must stay clear of it
          // however many penalties add up.
          const int rating = CardPlayAssessment(MakeCard(1, rank), same);
          if (count + PointsOf(MakeCard(1, rank)) > 31)
            EXPECT_EQ(rating, 0);
          else
            EXPECT_GE(rating, 67) << count << " " << rank;
        }
    }
  }
}

}  // namespace
