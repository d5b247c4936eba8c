// The engine's show counts against a plain scorer written from the rules.

#include "tests/rules/scoring/reference_scorer.h"
#include "tests/rules/scoring/scoring_support.h"

#include <array>
#include <map>

namespace {

// Card 0..51 of the plain scorer as a card code: clubs, diamonds, spades,
// hearts, ace to king, as the engine numbers them.
CardCode Code(int c) { return static_cast<CardCode>(10 * (c + 1)); }

using ReferenceScorer = ScoringTest;

// The well-known count of hands by score over every four cards with every
// starter (12,994,800 sets).
const std::map<int, long> kHandScores = {
    {0, 1009008}, {1, 99792},   {2, 2813796}, {3, 505008},  {4, 2855676}, {5, 697508},  {6, 1800268},
    {7, 751324},  {8, 1137236}, {9, 361224},  {10, 388740}, {11, 51680},  {12, 317340}, {13, 19656},
    {14, 90100},  {15, 9168},   {16, 58248},  {17, 11196},  {18, 2708},   {20, 8068},   {21, 2496},
    {22, 444},    {23, 356},    {24, 3680},   {28, 76},     {29, 4}};

// The same for cribs, where only a flush with the starter scores. The
// benchmark score_all_hands prints the engine's counts of both.
const std::map<int, long> kCribScores = {
    {0, 1022208}, {1, 99792},   {2, 2839800}, {3, 508908},  {4, 2868960}, {5, 703496},  {6, 1787176},
    {7, 755320},  {8, 1118336}, {9, 358368},  {10, 378240}, {11, 43880},  {12, 310956}, {13, 16548},
    {14, 88132},  {15, 9072},   {16, 57288},  {17, 11196},  {18, 2264},   {20, 7828},   {21, 2472},
    {22, 444},    {23, 356},    {24, 3680},   {28, 76},     {29, 4}};

TEST_F(ReferenceScorer, ThePlainScorerGivesTheWellKnownDistribution) {
  std::map<int, long> hands, cribs;
  int hand[4];
  for (hand[0] = 0; hand[0] < 52; ++hand[0])
    for (hand[1] = hand[0] + 1; hand[1] < 52; ++hand[1])
      for (hand[2] = hand[1] + 1; hand[2] < 52; ++hand[2])
        for (hand[3] = hand[2] + 1; hand[3] < 52; ++hand[3])
          for (int s = 0; s < 52; ++s) {
            if (s == hand[0] || s == hand[1] || s == hand[2] || s == hand[3]) continue;
            const int points = reference::Score(hand, s, false);
            ++hands[points];
            // Hand and crib differ only where four cards of a suit meet a starter of another.
            const bool suited = reference::Suit(hand[0]) == reference::Suit(hand[1]) &&
                                reference::Suit(hand[1]) == reference::Suit(hand[2]) &&
                                reference::Suit(hand[2]) == reference::Suit(hand[3]);
            ++cribs[suited && reference::Suit(s) != reference::Suit(hand[0]) ? reference::Score(hand, s, true)
                                                                             : points];
          }
  EXPECT_EQ(hands, kHandScores);
  EXPECT_EQ(cribs, kCribScores);
}

TEST_F(ReferenceScorer, TheEngineCountsEveryHandAndCribAsThePlainScorer) {
  Rules().OpponentSkill = 5;
  long compared = 0;
  int hand[4];
  for (hand[0] = 0; hand[0] < 52; ++hand[0])
    for (hand[1] = hand[0] + 1; hand[1] < 52; ++hand[1])
      for (hand[2] = hand[1] + 1; hand[2] < 52; ++hand[2])
        for (hand[3] = hand[2] + 1; hand[3] < 52; ++hand[3]) {
          // One starter per hand, spread over the pack.
          int s = (hand[0] * 7 + hand[1] * 11 + hand[2] * 13 + hand[3] * 17) % 52;
          while (s == hand[0] || s == hand[1] || s == hand[2] || s == hand[3]) s = (s + 1) % 52;
          const std::vector<CardCode> cards = {Code(hand[0]), Code(hand[1]), Code(hand[2]), Code(hand[3])};
          CountComputerHand(cards, Code(s));
          const int handPoints = Total();
          CountComputerCrib(cards, Code(s));
          const int cribPoints = Total();
          if (handPoints != reference::Score(hand, s, false) || cribPoints != reference::Score(hand, s, true)) {
            ADD_FAILURE() << "cards " << hand[0] << " " << hand[1] << " " << hand[2] << " " << hand[3] << " starter "
                          << s << ": hand " << handPoints << ", crib " << cribPoints;
            return;
          }
          ++compared;
        }
  EXPECT_EQ(compared, 270725);
}

}  // namespace
