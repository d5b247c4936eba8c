// Card codes decoded and named.

#include "rules/engine/carddisp.h"
#include "tests/rules/scoring/card_notation.h"
#include "tests/support/test_support.h"

namespace {

using Cards = GameTest;

// A card's code is ten times its place in the pack, and the units digit is a tag that the decoders
// ignore. The tests check suit, rank and points for fixed codes, the way from suit and rank to a
// code and back, and the long and short names.
TEST_F(Cards, DecodersIgnoreTheTag) {
  struct Case {
    int code, suit, rank, points;
  } cases[] = {
      {520, 4, 13, 10}, {140, 2, 1, 1}, {130, 1, 13, 10}, {10, 1, 1, 1},    {380, 3, 12, 10}, {440, 4, 5, 5},
      {442, 4, 5, 5},   {441, 4, 5, 5}, {100, 1, 10, 10}, {110, 1, 11, 10}, {90, 1, 9, 9},    {0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Code 0 still decodes to suit 1; only its rank and points are 0.
    EXPECT_EQ(Suitof(c.code), c.suit);
    EXPECT_EQ(Valueof(c.code), c.rank);
    EXPECT_EQ(PointsOf(c.code), c.points);
  }
}

TEST_F(Cards, EveryCardHasOneCode) {
  for (int suit = 1; suit <= 4; ++suit)
    for (int rank = 1; rank <= 13; ++rank) {
      // The code is 10 * (13 * (suit - 1) + rank), so suit 4, rank 5 gives 440.
      const CardCode code = MakeCard(suit, rank);
      EXPECT_EQ(Suitof(code), suit);
      EXPECT_EQ(Valueof(code), rank);
      EXPECT_TRUE(SameCard(code, code + 2));
      EXPECT_EQ(PlainCard(code + 5), code);
    }
  // The ace of diamonds and the king of clubs are neighbours in the pack, yet must not pass for
  // one card.
  EXPECT_FALSE(SameCard(140, 130));
}

TEST_F(Cards, Names) {
  struct Case {
    int code;
    const char* full;
    const char* brief;
  } cases[] = {
      {380, "Queen of Spades", "QS"}, {442, "Five of Hearts", "5H"}, {10, "Ace of Clubs", "AC"},
      {490, "Ten of Hearts", "10H"},  {370, "Jack of Spades", "JS"}, {100, "Ten of Clubs", "10C"},
      {140, "Ace of Diamonds", "AD"}, {500, "Jack of Hearts", "JH"}, {520, "King of Hearts", "KH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(DescribeCard(c.code), c.full);
    EXPECT_EQ(ShortCardDesc(c.code), c.brief);
  }
  EXPECT_EQ(DescribeValue(0), "") << "rank 0 has no name";
  EXPECT_EQ(DescribeSuit(999), "") << "an empty slot decodes to suit 8";
  EXPECT_EQ(DescribeSuit(530), "") << "past the king of hearts there is no suit";
}

}  // namespace
