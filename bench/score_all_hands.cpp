// Every four cards with every starter (12,994,800 sets), counted as a hand
// and as a crib twice: by the plain scorer (score_hand.h), and by the game's
// scoring engine as the computer counts its own hand at Master. Prints how
// many hands and cribs make each score by both, and the times.
//
//   score_all_hands                       the whole runs and the per-count timings
//   score_all_hands --benchmark_filter=One   the per-count timings only

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>

#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/playlogic.h"
#include "rules/scoring/score_hand.h"
#include "rules/scoring/scoring_state.h"

// Counts heap allocations, so that the run shows the engine makes none.
namespace {
std::atomic<long> g_allocations{0};
}
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kMaxScore = 29;
constexpr long kSets = 12'994'800;

struct Tally {
  long hands[kMaxScore + 1] = {};
  long cribs[kMaxScore + 1] = {};
  long sets = 0;
  long allocations = 0;
  double seconds = 0;
  bool done = false;
};
Tally g_tally;  // the game's engine
Tally g_pure;   // the plain scorer

// Card 0..51 as the engine codes it: clubs, diamonds, spades, hearts, ace to king.
CardCode Code(int c) { return static_cast<CardCode>(10 * (c + 1)); }

// The table as the computer's count in the show finds it, at Master.
void PrepareShow() {
  ResetGameState();
  ResetScoringState();
  Records.RoundScoreLogCount = 0;
  Rules().OpponentSkill = 5;
  Game.RoundPhase = kPhaseShow;
  Game.WhoseTurn = kOpponentSide;
  Game.StockIndex = 1;
}

int Points() {
  int sum = 0;
  for (int kind = 1; kind < kScoreKinds; ++kind) sum += Scoring.PegScores[kind];
  return sum;
}

int CountHand(const CardCode cards[4], CardCode starter) {
  Game.ShowHandOwner = kOpponentSide;
  Game.ShowingCrib = kNobody;
  Game.Stock[1] = starter;
  Game.OpponentHandCount = 4;
  for (int k = 0; k < 4; ++k) {
    Game.OpponentHand[k + 1] = cards[k];
    Scoring.PegTest[k + 1] = static_cast<CardCode>(cards[k] + 1);  // the hand being counted
  }
  Scoring.PegTest[5] = starter;
  Scoring.PegTestCount = 5;
  CreatePegScenario(kOpponentSide, kFilterAll, kStopNever);
  return Points();
}

int CountCrib(const CardCode cards[4], CardCode starter) {
  Game.ShowHandOwner = kNobody;
  Game.ShowingCrib = kOpponentSide;
  Game.Stock[1] = starter;
  Game.OpponentCribCount = 2;
  Game.PlayerCribCount = 2;
  Game.OpponentCribCards[1] = cards[0];
  Game.OpponentCribCards[2] = cards[1];
  Game.PlayerCribCards[1] = cards[2];
  Game.PlayerCribCards[2] = cards[3];
  for (int k = 0; k < 4; ++k) Scoring.PegTest[k + 1] = cards[k];
  Scoring.PegTest[5] = starter;
  Scoring.PegTestCount = 5;
  CreatePegScenario(kOpponentSide, kFilterAll, kStopNever);
  return Points();
}

// The plain scorer's counts, with the rules of the engine's run.
ScoreContext g_handContext;
ScoreContext g_cribContext;

int PureHand(const CardCode cards[4], CardCode starter) {
  ScoreList list;
  ScoreCombinations(cards, 4, starter, g_handContext, list);
  return list.total;
}

int PureCrib(const CardCode cards[4], CardCode starter) {
  ScoreList list;
  ScoreCombinations(cards, 4, starter, g_cribContext, list);
  return list.total;
}

void PrepareContexts() {
  PrepareShow();
  g_handContext.rules = ScoreRulesInForce();
  g_cribContext = g_handContext;
  g_cribContext.crib = true;
}

template <int (*Hand)(const CardCode*, CardCode), int (*Crib)(const CardCode*, CardCode)>
void ScoreAllHands(Tally& tally) {
  PrepareContexts();
  const long allocationsBefore = g_allocations.load();
  const auto start = std::chrono::steady_clock::now();
  CardCode cards[4];
  for (int a = 0; a < 52; ++a)
    for (int b = a + 1; b < 52; ++b)
      for (int c = b + 1; c < 52; ++c)
        for (int d = c + 1; d < 52; ++d) {
          cards[0] = Code(a), cards[1] = Code(b), cards[2] = Code(c), cards[3] = Code(d);
          for (int s = 0; s < 52; ++s) {
            if (s == a || s == b || s == c || s == d) continue;
            const int hand = Hand(cards, Code(s));
            const int crib = Crib(cards, Code(s));
            if (hand < 0 || hand > kMaxScore || crib < 0 || crib > kMaxScore) {
              std::fprintf(stderr, "score out of range: %d %d\n", hand, crib);
              std::exit(2);
            }
            ++tally.hands[hand];
            ++tally.cribs[crib];
            ++tally.sets;
          }
        }
  tally.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  tally.allocations = g_allocations.load() - allocationsBefore;
  tally.done = true;
}

void BM_ScoreAllHands(benchmark::State& state) {
  for (auto _ : state) {
    g_tally = Tally{};
    ScoreAllHands<CountHand, CountCrib>(g_tally);
  }
  state.counters["sets"] = static_cast<double>(g_tally.sets);
  state.counters["counts_per_second"] =
      benchmark::Counter(static_cast<double>(2 * g_tally.sets), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ScoreAllHands)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_ScoreAllHandsPure(benchmark::State& state) {
  for (auto _ : state) {
    g_pure = Tally{};
    ScoreAllHands<PureHand, PureCrib>(g_pure);
  }
  state.counters["sets"] = static_cast<double>(g_pure.sets);
  state.counters["counts_per_second"] =
      benchmark::Counter(static_cast<double>(2 * g_pure.sets), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ScoreAllHandsPure)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A few hands of every shape.
const int kSamples[][5] = {
    {4, 17, 43, 36, 30},   // the 29 hand: three fives and the jack of the starter's suit
    {2, 3, 16, 17, 4},     // a double double run
    {27, 31, 34, 38, 30},  // a flush in one suit with the starter
    {0, 14, 28, 42, 12},   // four aces and a king
    {1, 20, 35, 47, 9},    // nothing much
};

// One count of a hand and of a crib, over the sample hands. (PrepareContexts
// sets up the engine's table too.)
template <int (*Hand)(const CardCode*, CardCode), int (*Crib)(const CardCode*, CardCode)>
void CountSamples(benchmark::State& state) {
  PrepareContexts();
  int i = 0;
  for (auto _ : state) {
    const int* s = kSamples[i++ % 5];
    const CardCode cards[4] = {Code(s[0]), Code(s[1]), Code(s[2]), Code(s[3])};
    benchmark::DoNotOptimize(Hand(cards, Code(s[4])));
    benchmark::DoNotOptimize(Crib(cards, Code(s[4])));
  }
}
void BM_CountOneHandAndCrib(benchmark::State& state) { CountSamples<CountHand, CountCrib>(state); }
BENCHMARK(BM_CountOneHandAndCrib);
void BM_CountOneHandAndCribPure(benchmark::State& state) { CountSamples<PureHand, PureCrib>(state); }
BENCHMARK(BM_CountOneHandAndCribPure);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!g_tally.done && !g_pure.done) return 0;
  bool ok = true;
  for (const auto& [name, t] : {std::pair<const char*, const Tally&>{"engine", g_tally}, {"plain scorer", g_pure}}) {
    if (!t.done) continue;
    std::printf("%s\nscore hands cribs\n", name);
    for (int score = 0; score <= kMaxScore; ++score) std::printf("%d %ld %ld\n", score, t.hands[score], t.cribs[score]);
    std::printf("sets %ld of %ld\n", t.sets, kSets);
    std::printf("allocations %ld\n", t.allocations);
    std::printf("seconds %.2f\n", t.seconds);
    ok = ok && t.sets == kSets && t.allocations == 0;
  }
  if (g_tally.done && g_pure.done) {
    bool same = true;
    for (int score = 0; score <= kMaxScore; ++score)
      same = same && g_tally.hands[score] == g_pure.hands[score] && g_tally.cribs[score] == g_pure.cribs[score];
    std::printf("distributions %s\n", same ? "equal" : "DIFFER");
    std::printf("plain scorer time / engine time %.3f\n", g_pure.seconds / g_tally.seconds);
    ok = ok && same;
  }
  return ok ? 0 : 1;
}
