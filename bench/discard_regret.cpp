// How well the computer throws to the crib, at each skill level.
//
// For N seeded deals of each deal size (5, 6 and 7 cards), the computer
// deals in every other one. Every possible throw is valued exhaustively: the
// kept cards counted as a hand with each starter the computer cannot see
// (52 minus its hand), averaged, plus the crib table's value of the thrown
// cards for its own crib or minus it for the other side's. The computer's
// throw at each skill level is then measured against the best throw.
//
//   discard_regret [--deals N] [--seed S]
//
// prints one line per deal size and skill level:
//
//   deal D skill S regret R optimal P us T
//
// R the mean regret in points per deal, P the share of throws as good as the
// best, T the microseconds one decision takes. With --benchmark_filter (or
// any other --benchmark_ option) it runs the Google Benchmark timing of one
// decision instead.

#include "records/records_state.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/shuffle.h"
#include "rules/scoring/playlogic.h"
#include "rules/scoring/scoring_state.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kMaxHand = 7;
constexpr int kMaxThrows = 21;

struct Deal {
  int size = 6;
  bool computerDeals = false;
  CardCode hand[kMaxHand + 1] = {};  // slots 1..size, sorted as the game sorts them
};

void SetDealSize(int size) {
  Rules().Deal5 = size == 5 ? -1 : 0;
  Rules().Deal6 = size == 6 ? -1 : 0;
  Rules().Deal7 = size == 7 ? -1 : 0;
  Rules().Deal3 = 0;
  Rules().DealCrib = 0;
}

// Deal number d of the run: the game's own shuffle from the seed, the
// computer's hand the first cards of the stock.
Deal MakeDeal(int size, long seed, int d) {
  Deal deal;
  deal.size = size;
  Game.GameStarter = kPlayerSide;  // odd rounds: the player starts, the computer deals
  Game.RoundNumber = static_cast<std::int16_t>(1 + d % 2);
  Game.SavedSeed = static_cast<double>(seed + d);
  Shuffle(false);
  Game.OpponentHandCount = static_cast<std::int16_t>(size);
  for (int k = 1; k <= size; ++k) Game.OpponentHand[k] = Game.Stock[k];
  SortOpponent();
  for (int k = 1; k <= size; ++k) deal.hand[k] = Game.OpponentHand[k];
  deal.computerDeals = WhoStartsRound(Game.RoundNumber) == kPlayerSide;
  return deal;
}

int NewPoints() {
  int sum = 0;
  for (int kind = 1; kind < kScoreKinds; ++kind) sum += Scoring.PegScores[kind];
  return sum;
}

// The kept cards counted as the computer's hand in the show, at Master.
int CountKept(const CardCode* kept, int n, CardCode starter) {
  Game.RoundPhase = kPhaseShow;
  Game.ShowHandOwner = kOpponentSide;
  Game.ShowingCrib = kNobody;
  Game.WhoseTurn = kOpponentSide;
  Game.StockIndex = 1;
  Game.Stock[1] = starter;
  Game.OpponentHandCount = static_cast<std::int16_t>(n);
  for (int k = 0; k < n; ++k) {
    Game.OpponentHand[k + 1] = kept[k];
    Scoring.PegTest[k + 1] = static_cast<CardCode>(kept[k] + 1);
  }
  Scoring.PegTest[n + 1] = starter;
  Scoring.PegTestCount = static_cast<std::int16_t>(n + 1);
  CreatePegScenario(kOpponentSide, kFilterAll, kStopNever);
  return NewPoints();
}

struct Valuation {
  int count = 0;
  int first[kMaxThrows] = {}, second[kMaxThrows] = {};  // hand slots
  double value[kMaxThrows] = {};
  double best = -1e9;

  int Find(CardCode a, CardCode b, const Deal& deal) const {
    for (int i = 0; i < count; ++i) {
      const CardCode x = deal.hand[first[i]], y = deal.hand[second[i]];
      if ((SameCard(x, a) && SameCard(y, b)) || (SameCard(x, b) && SameCard(y, a))) return i;
    }
    return -1;
  }
};

Valuation ValueEveryThrow(const Deal& deal) {
  Valuation v;
  const std::int16_t skill = Rules().OpponentSkill;
  Rules().OpponentSkill = 5;  // the show counts the computer's hand at its own skill
  bool inHand[53] = {};
  for (int k = 1; k <= deal.size; ++k) inHand[deal.hand[k] / 10] = true;
  for (int a = 1; a < deal.size; ++a)
    for (int b = a + 1; b <= deal.size; ++b) {
      CardCode kept[kMaxHand];
      int n = 0;
      for (int k = 1; k <= deal.size; ++k)
        if (k != a && k != b) kept[n++] = deal.hand[k];
      long total = 0;
      int starters = 0;
      for (int id = 1; id <= 52; ++id) {
        if (inHand[id]) continue;
        total += CountKept(kept, n, static_cast<CardCode>(10 * id));
        ++starters;
      }
      const double crib = deal.computerDeals ? MyCribVal(deal.hand[a], deal.hand[b])
                                             : -static_cast<double>(HisCribVal(deal.hand[a], deal.hand[b]));
      const int i = v.count++;
      v.first[i] = a;
      v.second[i] = b;
      v.value[i] = static_cast<double>(total) / starters + crib;
      if (v.value[i] > v.best) v.best = v.value[i];
    }
  Rules().OpponentSkill = skill;
  return v;
}

// The table as the computer finds it when its throw is due.
void PrepareThrow(const Deal& deal, int skill) {
  Game.RoundPhase = kPhaseThrow;
  Game.ShowHandOwner = kNobody;
  Game.ShowingCrib = kNobody;
  Game.StockIndex = static_cast<std::int16_t>(2 * deal.size + 1);
  Game.OpponentCribCount = 0;
  Game.PlayerCribCount = 0;
  Game.OpponentHandCount = static_cast<std::int16_t>(deal.size);
  for (int k = 1; k <= deal.size; ++k) Game.OpponentHand[k] = deal.hand[k];
  Rules().OpponentSkill = static_cast<std::int16_t>(skill);
  Scoring.SkillInForce = static_cast<std::int16_t>(skill);
}

void Prepare() {
  ResetGameState();
  ResetScoringState();
  Records.RoundScoreLogCount = 0;
  Game.GameNumber = 1;
}

struct Tally {
  double regret = 0;
  long optimal = 0;
  long decisions = 0;
  double seconds = 0;
};

void RunTable(int deals, long seed) {
  Prepare();
  for (int size : {5, 6, 7}) {
    SetDealSize(size);
    Tally tally[6];
    for (int d = 0; d < deals; ++d) {
      Game.GameNumber = static_cast<std::int16_t>(1 + (d / 10) % 30000);
      const Deal deal = MakeDeal(size, seed, d);
      const Valuation v = ValueEveryThrow(deal);
      for (int skill = 0; skill <= 5; ++skill) {
        PrepareThrow(deal, skill);
        const auto start = std::chrono::steady_clock::now();
        SelectCandidates(kOpponentSide);
        const auto stop = std::chrono::steady_clock::now();
        Tally& t = tally[skill];
        t.seconds += std::chrono::duration<double>(stop - start).count();
        ++t.decisions;
        const DiscardChoice& choice = Scoring.OpponentDiscards;
        const int i = choice.Count == 2 ? v.Find(choice.First, choice.Second, deal) : -1;
        if (i < 0) {
          std::fprintf(stderr, "deal %d of %d cards: the throw is not two cards of the hand\n", d, size);
          std::exit(2);
        }
        const double regret = v.best - v.value[i];
        t.regret += regret;
        if (regret < 1e-9) ++t.optimal;
      }
    }
    for (int skill = 0; skill <= 5; ++skill) {
      const Tally& t = tally[skill];
      std::printf("deal %d skill %d regret %.3f optimal %.3f us %.2f\n", size, skill, t.regret / t.decisions,
                  static_cast<double>(t.optimal) / t.decisions, 1e6 * t.seconds / t.decisions);
    }
    std::fflush(stdout);
  }
}

// One decision of the computer at a skill level, over a few seeded deals of
// six cards.
void BM_ComputerThrow(benchmark::State& state) {
  Prepare();
  SetDealSize(6);
  constexpr int kDeals = 16;
  Deal deals[kDeals];
  for (int d = 0; d < kDeals; ++d) deals[d] = MakeDeal(6, 1, d);
  const int skill = static_cast<int>(state.range(0));
  int d = 0;
  for (auto _ : state) {
    const Deal& deal = deals[d++ % kDeals];
    Game.RoundNumber = deal.computerDeals ? 1 : 2;
    PrepareThrow(deal, skill);
    SelectCandidates(kOpponentSide);
    benchmark::DoNotOptimize(Scoring.OpponentDiscards.First);
  }
}
BENCHMARK(BM_ComputerThrow)->DenseRange(0, 5);

bool ReadNumber(const char* text, long& out) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0') return false;
  out = value;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  long deals = 200, seed = 1;
  bool timing = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--deals" || arg == "--seed") && i + 1 < argc) {
      long& target = arg == "--deals" ? deals : seed;
      if (!ReadNumber(argv[++i], target)) {
        std::fprintf(stderr, "%s wants a whole number\n", arg.c_str());
        return 1;
      }
    } else if (arg.rfind("--benchmark", 0) == 0) {
      timing = true;
    } else {
      std::fprintf(stderr, "usage: discard_regret [--deals N] [--seed S] | [--benchmark_...]\n");
      return 1;
    }
  }
  if (timing) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
  }
  if (deals < 1 || deals > 1'000'000) {
    std::fprintf(stderr, "--deals must lie between 1 and 1000000\n");
    return 1;
  }
  RunTable(static_cast<int>(deals), seed);
  return 0;
}
