// The stock of every round from the deal seed, and the generator behind it.

#include "foundation/app/helpers.h"
#include "online/online_state.h"
#include "platform/core/deal_random.h"
#include "rules/engine/game_state.h"
#include "rules/engine/shuffle.h"
#include "rules/scoring/scoring_state.h"
#include "tests/support/test_support.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

using Shuffling = GameTest;

std::vector<CardCode> StockNow() { return {Game.Stock + 1, Game.Stock + 1 + Game.StockSize}; }

std::vector<CardCode> StockOf(double seed, int round) {
  Game.SavedSeed = seed;
  Game.RoundNumber = static_cast<std::int16_t>(round);
  Shuffle(false);
  return StockNow();
}

TEST_F(Shuffling, TheGeneratorNeverChanges) {
  // Saved seeds and the peer protocol rest on these numbers (worked out
  // apart from this code from the generator's definition).
  platform::DealRandom g;
  g.Reset();
  g.Reseed(391);
  std::array<std::uint32_t, 5> drawn{};
  for (auto& k : drawn) k = g.Draw();
  EXPECT_EQ(drawn, (std::array<std::uint32_t, 5>{8826485, 10959554, 2289848, 8907027, 646706}));

  g.Reset();
  g.Reseed(391);
  EXPECT_EQ(g.Draw(), 8826485u) << "reset and reseed start the same sequence";
  g.Reseed(391);
  EXPECT_NE(g.Draw(), 10959554u) << "a reseed without a reset depends on the state before";
  g.Reset();
  g.Reseed(-1);
  EXPECT_LT(g.Draw(), platform::DealRandom::kScale);
  for (int i = 0; i < 1000; ++i) {
    const float r = g.DrawFraction();
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
  }
}

TEST_F(Shuffling, TheSameSeedGivesTheSameStock) {
  const std::vector<CardCode> first = StockOf(123, 1);
  // Another copy of the game: everything else about the generator differs.
  platform::DealGenerator().Reseed(987654321);
  platform::DealGenerator().Draw();
  EXPECT_EQ(StockOf(123, 1), first);
  EXPECT_NE(StockOf(123, 2), first) << "the round number varies the stock";
  EXPECT_NE(StockOf(124, 1), first);
  // The stock of seed 123 in round 1 (generator seed 391), fixed for good.
  EXPECT_EQ(std::vector<CardCode>(first.begin(), first.begin() + 8),
            (std::vector<CardCode>{100, 500, 40, 390, 460, 310, 150, 30}));
}

TEST_F(Shuffling, EveryStockHoldsEachCardOnce) {
  std::vector<CardCode> all;
  for (int n = 1; n <= 52; ++n) all.push_back(static_cast<CardCode>(10 * n));
  for (double seed : {0.0, 1.0, 39.0, 4095.0, 123456789.0, 9999999999.0})
    for (int round = 1; round <= 3; ++round) {
      std::vector<CardCode> stock = StockOf(seed, round);
      ASSERT_EQ(stock.size(), 52u);
      std::sort(stock.begin(), stock.end());
      EXPECT_EQ(stock, all) << seed << " round " << round;
    }
}

TEST_F(Shuffling, TheRoundsSeedIsTheCountReversed) {
  struct Case {
    double dealSeed;
    int round;
    std::int64_t reseed;
  } cases[] = {
      {123, 1, 391},
      {130, 1, 2},
      {39, 2, 971},
      {39, 1, 901},
      {0, 1, 7},
      {4095, 1, 5614},
      {9999999999.0, 3, 90200000001ll},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundSeed(c.dealSeed, c.round), c.reseed) << c.dealSeed << " " << c.round;
}

TEST_F(Shuffling, ReverseDigits) {
  struct Case {
    double x, reversed;
  } cases[] = {
      {193, 391},
      {200, 2},
      {70, 7},
      {179, 971},
      {7, 7},
      {0, 0},
      {10000000070.0, 7000000001.0},
      {123456789012345.0, 543210987654321.0},
      // From 10^15 on the text is in exponent form: the mantissa's digits
      // before the exponent are dropped with it.
      {1234567890123456.0, 64321098765432.0},
  };
  for (const Case& c : cases) EXPECT_EQ(ReverseDigits(c.x), c.reversed) << c.x;
}

TEST_F(Shuffling, TheSeedOfEachKindOfGame) {
  // AutoPlay deals from the game number.
  Scoring.AutoPlayMode = Scoring.AutoPlayActive = true;
  Game.GameNumber = 1;
  Shuffle(false);
  EXPECT_EQ(Game.DealSeed, 39);
  Game.GameNumber = 3;
  Shuffle(false);
  EXPECT_EQ(Game.DealSeed, 117);
  Scoring.AutoPlayMode = Scoring.AutoPlayActive = false;

  // A tournament sequence deals from the game number and the sequence.
  Rules().TournamentSequenceCode = 5;
  Game.GameNumber = 1;
  Shuffle(false);
  EXPECT_EQ(Game.DealSeed, 4095);
  Rules().TournamentSequenceCode = -1;

  // A replay deals the saved seed round by round.
  Game.SavedSeed = 4711;
  Game.RoundNumber = 2;
  Shuffle(false);
  EXPECT_EQ(Game.DealSeed, 4711);
  EXPECT_EQ(Game.SavedSeed, 4711);

  // New games get fresh seeds; round 1 keeps its seed for a replay.
  Game.SavedSeed = -1;
  Game.RoundNumber = 1;
  Shuffle(false);
  const double first = Game.DealSeed;
  EXPECT_EQ(Game.SavedSeed, first);
  EXPECT_GE(first, 0);
  EXPECT_LT(first, 1e8);
  Game.SavedSeed = -1;
  Shuffle(false);
  EXPECT_NE(Game.DealSeed, first);
}

TEST_F(Shuffling, OnlineSeeds) {
  LoopbackPeer peer;
  Online.OnlineGame = true;

  // The host's first deal draws the seed the guest will receive.
  Online.FirstOnlineDeal = 1;
  Shuffle(false);
  EXPECT_EQ(Online.FirstOnlineDeal, 0);
  EXPECT_EQ(Game.OnlineSeed, Game.DealSeed);
  EXPECT_LT(Game.DealSeed, 1e10);
  const std::vector<CardCode> hostStock = StockNow();

  // The guest deals the same stock from it.
  const double seed = Game.OnlineSeed;
  ResetGameState();
  Online.FirstOnlineDeal = 2;
  Game.OnlineSeed = seed;
  Shuffle(false);
  EXPECT_EQ(Game.DealSeed, seed);
  EXPECT_EQ(StockNow(), hostStock);
  EXPECT_EQ(Online.FirstOnlineDeal, 0);

  // Later rounds: the dealer draws a seed and sends it.
  Game.GameStarter = kPlayerSide;
  Game.RoundNumber = 2;  // the opponent is the non-dealer: this side deals
  Game.OnlineSeed = 0;
  Shuffle(false);
  EXPECT_NE(Game.DealSeed, 0);
  EXPECT_EQ(Online.LastSentCode + "=" + Online.LastSentData, "DN=" + QString::number(Game.DealSeed, 'f', 0));

  // The other side deals from the seed the peer sent.
  Game.RoundNumber = 3;
  Game.OnlineSeed = 777;
  Shuffle(false);
  EXPECT_EQ(Game.DealSeed, 777);
}

TEST_F(Shuffling, AGameThatEndsWhileTheSeedIsAwaitedLeavesTheStock) {
  Online.OnlineGame = true;
  Online.LinkLost = true;
  Game.GameStarter = kPlayerSide;
  Game.RoundNumber = 3;  // the peer deals
  Game.OnlineSeed = 0;
  Game.Stock[1] = 123;
  Game.SavedSeed = 55;
  Shuffle(false);
  EXPECT_EQ(Game.Stock[1], 123);
  EXPECT_EQ(Game.SavedSeed, 55);
}

}  // namespace
