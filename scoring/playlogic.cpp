#include "scoring/playlogic.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "app/errors.h"
#include "engine/carddisp.h"
#include "engine/game_state.h"
#include "engine/gamectrl.h"
#include "scoring/choices.h"
#include "scoring/pegboard.h"
#include "scoring/scoring_state.h"

namespace {

using choices::Choice;
using choices::ChoicesOf;

enum class Outcome { Passed, Recorded, Full };

// The combination's sorted positions lowest first, 1-based, as a choice lists them.
struct Positions {
  int n = 0;
  std::uint8_t p[kPegTestSlots + 1] = {};
  explicit Positions(unsigned mask) {
    for (; mask != 0; mask &= mask - 1) p[++n] = static_cast<std::uint8_t>(std::countr_zero(mask) + 1);
  }
};

// Of two sets of positions of one size, whether `a` comes first in
// lexicographic order: the lowest position where they differ is in `a`.
bool LexBefore(unsigned a, unsigned b) {
  const unsigned d = a ^ b;
  return (d & (0u - d) & a) != 0;
}

// One run of the engine over the request in PegTest. The plain scorer finds
// every combination of the set; the run walks them section by section in the
// order the game has always tried them, with the smaller combinations inside
// each (which count when an earlier item or an overlooked one leaves them
// uncovered), and records what is not already covered. The side's notice of
// each combination it records is the check handed in.
class ScoringRun {
 public:
  ScoringRun(int side, ScoreFilter filter, ScoreStop stopRule, NoticeCheck notices)
      : side_(side), filter_(filter), stop_(stopRule), notices_(notices) {}
  void Run();

 private:
  void SetUp();
  void Sort();
  void ScoreSet();
  // Each section returns false when the search is over (the side has the
  // points it needs, or a section ends the whole search).
  bool Counts();
  bool Pairs();
  bool Sequences();
  void ShowFlush();
  void PlayFlush();
  void Totals();
  void Verdict();

  // A candidate: valid now, not covered, recorded with the side's notice.
  // `repeat` counts a combination covered by an item carried over from
  // earlier in the turn.
  Outcome Try(int kind, unsigned mask, int points, bool noticeCheck, int& repeat, bool pairRule);
  // The outcome of a tried candidate as its section takes it: false ends the section.
  bool GoOn(Outcome out, bool& searching) const;
  bool Reached() const { return pointsFound_ >= pointsNeeded_; }
  ScoreItem* NewItem();
  std::int16_t MugginsMark() const { return Scoring.ClaimingMuggins ? -1 : 0; }
  // The sorted positions of a combination of the plain scorer.
  unsigned MaskOf(const ScoredCombination& c) const;
  bool Play() const { return Game.RoundPhase == kPhasePlay; }

  int side_;
  ScoreFilter filter_;
  ScoreStop stop_;
  NoticeCheck notices_;
  int N_ = 0;
  int pointsNeeded_ = 0;
  int pointsFound_ = 0;
  int countTarget_ = 15, countType_ = kScoreFifteen, countPoints_ = 2;
  int cardRanks_[kPegTestSlots + 1] = {};
  int cardSuits_[kPegTestSlots + 1] = {};
  int cardSlot_[kPegTestSlots + 1] = {};
  CardCode originalCards_[kPegTestSlots + 1] = {};
  int countRepeats_ = 0, pairRepeats_ = 0, sequenceRepeats_ = 0, flushRepeats_ = 0;
  int pairCoverer_[14] = {};
  bool starterIncluded_ = false;

  // The plain scorer's list for the whole set; in the play also what the
  // newest k cards make by themselves.
  ScoreList whole_;
  unsigned prefix_[kPegTestSlots + 1] = {};  // sorted positions of the newest k cards
  bool prefixFifteen_[kPegTestSlots + 1] = {};
  bool prefixPair_[kPegTestSlots + 1] = {};
  bool prefixRun_[kPegTestSlots + 1] = {};
  bool prefixFlush_[kPegTestSlots + 1] = {};
};

void ScoringRun::Run() {
  // The verdict's overlap belongs to this run: a run found by an earlier
  // look at the cards must not word the refusal of a pair or a fifteen.
  Scoring.SequenceOverlap = false;
  SetUp();
  N_ = Scoring.PegTestCount;
  // The card set has room for ten cards: a larger set is refused whole.
  if (N_ > kPegTestSlots) throw ProgramError(9, "Subscript out of range");
  for (int k = 1; k <= N_; ++k) {
    cardSlot_[k] = k;
    originalCards_[k] = Scoring.PegTest[k];
  }
  if (N_ >= 2) {
    Sort();
    ScoreSet();
    const int phase = Game.RoundPhase;
    if (Counts() && Pairs() && Sequences()) {
      if (phase == kPhaseThrow || phase == kPhaseShow)
        ShowFlush();
      else
        PlayFlush();
    }
  }
  Totals();
  Verdict();
}

void ScoringRun::SetUp() {
  const bool player = side_ == kPlayerSide;
  pointsNeeded_ = GetPointsGoal() - (player ? Game.PlayerScore : Game.OpponentScore) -
                  (player ? Game.PlayerRoundPoints : Game.OpponentRoundPoints);

  const int phase = Game.RoundPhase;
  const int c = DiscardPoints();
  const bool open = Game.PlayedCount != Game.CountStart - 1;
  const bool claiming = Scoring.ClaimingMuggins;
  if (phase != kPhasePlay || (open && (c < 15 || (c == 15 && claiming)))) {
    countTarget_ = 15, countType_ = kScoreFifteen, countPoints_ = 2;
  } else if (RulesInForce().scoring.twentyFive && open && (c < 25 || (c == 25 && claiming))) {
    countTarget_ = 25, countType_ = kScoreTwentyFive, countPoints_ = 2;
  } else {
    countTarget_ = 31, countType_ = kScoreThirtyOne, countPoints_ = claiming ? 1 : 2;
  }

  ClearPegScores();
  Scoring.PegScenarioCount = 0;
  Scoring.PegScenarioBase = 0;

  auto computerSkill = [] { Scoring.SkillInForce = Scoring.TutorialMode ? 5 : Rules().OpponentSkill; };
  if (phase == kPhaseShow && Game.ShowingCrib <= 0) {
    if (Game.ShowHandOwner == kPlayerSide) {
      LoadPrevious(kTurnPlayerHand);
    } else {
      LoadPrevious(kTurnOpponentHand);
      if (!claiming) {
        computerSkill();
        CheckHisNob(kOpponentSide);
      }
    }
  } else if (phase == kPhaseShow) {
    LoadPrevious(kTurnCrib);
    if (Game.ShowingCrib == kOpponentSide && !claiming) {
      computerSkill();
      CheckHisNob(kOpponentSide);
    }
  } else {
    LoadPrevious(claiming ? Game.PlayedCount : Game.PlayedCount + 1);
  }
}

void ScoringRun::Sort() {
  CardCode* set = Scoring.PegTest;
  for (int k = 1; k <= N_; ++k) {
    cardRanks_[k] = Valueof(set[k]);
    cardSuits_[k] = Suitof(set[k]);
  }
  auto after = [&](int i, int j) {
    return cardRanks_[i] > cardRanks_[j] || (cardRanks_[i] == cardRanks_[j] && cardSuits_[i] > cardSuits_[j]);
  };
  // An exchange sort, repeated until a pass exchanges nothing: cards that
  // are equal in rank and suit keep the order this sort gives them.
  bool exchanged = true;
  while (exchanged) {
    exchanged = false;
    for (int i = 1; i < N_; ++i)
      for (int j = i + 1; j <= N_; ++j)
        if (after(i, j)) {
          std::swap(set[i], set[j]);
          std::swap(cardSlot_[i], cardSlot_[j]);
          std::swap(cardRanks_[i], cardRanks_[j]);
          std::swap(cardSuits_[i], cardSuits_[j]);
          exchanged = true;
        }
  }
}

unsigned ScoringRun::MaskOf(const ScoredCombination& c) const {
  unsigned mask = 0;
  for (int k = 0; k < c.numCards; ++k)
    for (int s = 1; s <= N_; ++s)
      if (Scoring.PegTest[s] == c.cards[k] && !(mask >> (s - 1) & 1)) {
        mask |= 1u << (s - 1);
        break;
      }
  return mask;
}

void ScoringRun::ScoreSet() {
  ScoreContext context;
  context.rules = ScoreRulesInForce();
  if (!Play()) {
    // Twenty-fives count in the show itself, not in the trials of the throw.
    context.rules.twentyFive = context.rules.twentyFive && Game.RoundPhase == kPhaseShow;
    ScoreCombinations(originalCards_ + 1, N_, 0, context, whole_);
    return;
  }
  // The play: the target the run counts to decides the count handed over;
  // what the newest k cards make alone comes from scoring them alone.
  context.phase = ScorePhase::Play;
  context.rules.playFlush = true;
  context.count = countType_ == kScoreFifteen     ? 0
                  : countType_ == kScoreThirtyOne ? 25
                  : DiscardPoints() >= 21         ? 21
                                                  : 15;
  context.rules.twentyFive = countType_ == kScoreTwentyFive;
  ScoreCombinations(originalCards_ + 1, N_, 0, context, whole_);
  for (int i = 1; i <= N_; ++i)
    for (int k = cardSlot_[i]; k <= N_; ++k) prefix_[k] |= 1u << (i - 1);
  ScoreContext alone = context;
  alone.count = 0;
  ScoreList list;
  for (int k = 2; k <= N_; ++k) {
    ScoreCombinations(originalCards_ + 1, k, 0, alone, list);
    for (const ScoredCombination& c : list) {
      if (c.numCards != k) continue;
      if (c.kind == kScoreFifteen) prefixFifteen_[k] = true;
      if (c.kind == kScorePair) prefixPair_[k] = true;
      if (c.kind == kScoreSequence) prefixRun_[k] = true;
      if (c.kind == kScoreFlush) prefixFlush_[k] = true;
    }
  }
}

ScoreItem* ScoringRun::NewItem() {
  // A combination beyond the list's room is refused (the room is made for the largest set).
  if (Scoring.PegScenarioCount >= kPegScenarioItems) return nullptr;
  ScoreItem& item = Scoring.PegScenario[++Scoring.PegScenarioCount];
  item = ScoreItem{};
  return &item;
}

Outcome ScoringRun::Try(int kind, unsigned mask, int points, bool noticeCheck, int& repeat, bool pairRule) {
  const Positions at(mask);
  const int n = at.n;
  std::array<int, 10> places{};
  std::array<CardCode, 10> cards{};
  for (int i = 1; i <= n; ++i) {
    places[i - 1] = cardSlot_[at.p[i]];
    cards[i - 1] = Scoring.PegTest[at.p[i]];
  }
  if (!PlayValid(kind, places)) return Outcome::Passed;
  const int k = CardsUsed(kind, cards);
  if (k != 0) {
    if (k <= Scoring.PegScenarioBase) {
      if (!pairRule) {
        ++repeat;
      } else {
        // One earlier item counts once per rank, however many of its
        // smaller combinations are tried.
        int& coverer = pairCoverer_[std::clamp(cardRanks_[at.p[1]], 0, 13)];
        if (k != coverer) {
          ++repeat;
          coverer = k;
        }
      }
    }
    return Outcome::Passed;
  }
  ScoreItem* item = NewItem();
  if (!item) return Outcome::Full;
  item->Kind = static_cast<std::int16_t>(kind);
  if (!noticeCheck || notices_()) {
    item->Points = static_cast<std::int16_t>(points);
    pointsFound_ += points;
  } else {
    item->Points = -1;
  }
  item->NumCards = static_cast<std::int16_t>(n);
  for (int i = 1; i <= n; ++i) item->Card(i) = Scoring.PegTest[at.p[i]];
  item->Muggins = MugginsMark();
  return Outcome::Recorded;
}

bool ScoringRun::GoOn(Outcome out, bool& searching) const {
  if (out == Outcome::Full) {
    searching = false;
    return false;
  }
  if (out == Outcome::Recorded) {
    if (Reached()) {
      searching = false;
      return false;
    }
    if (stop_ == kStopFirstInSection) return false;  // the section ends at its first new combination
  }
  return true;
}

bool ScoringRun::Counts() {
  const bool runs = filter_ != kFilterPairsAndFlushes && filter_ != kFilterSequences &&
                    (filter_ != kFilterScoreButtons || Scoring.PegTotalSet);
  if (!runs) return true;
  bool searching = true;
  auto tryCount = [&](int kind, unsigned mask, int points) {
    return GoOn(Try(kind, mask, points, true, countRepeats_, false), searching);
  };
  if (Play() && countType_ == kScoreFifteen) {
    // The play's fifteen: the newest k cards when they make it alone.
    for (int k = 2; k <= N_; ++k)
      if (prefixFifteen_[k] && !tryCount(kScoreFifteen, prefix_[k], 2)) return searching;
    return true;
  }
  // The plain scorer lists the counts in the order they are tried: by size,
  // the fifteens before the twenty-fives, the twenty-fives before the
  // thirty-ones. A claim of thirty-one past twenty-five is worth one.
  for (const ScoredCombination& c : whole_) {
    if (c.kind != kScoreFifteen && c.kind != kScoreTwentyFive && c.kind != kScoreThirtyOne) continue;
    const int points = c.kind == countType_ ? countPoints_ : 2;
    if (!tryCount(c.kind, MaskOf(c), points)) return searching;
  }
  return true;
}

bool ScoringRun::Pairs() {
  if (filter_ == kFilterCounts || filter_ == kFilterSequences || Scoring.PairButtonType == kScoreFlush ||
      (filter_ == kFilterScoreButtons && !Scoring.PegPairSet))
    return true;
  static constexpr int kPairPoints[5] = {0, 0, 2, 6, 12};
  bool searching = true;
  auto tryPair = [&](unsigned mask, int n) {
    return GoOn(Try(kScorePair, mask, kPairPoints[n], true, pairRepeats_, true), searching);
  };
  if (Play()) {
    for (int n = std::min(N_, 4); n >= 2; --n)
      if (prefixPair_[n] && !tryPair(prefix_[n], n)) return searching;
    return true;
  }
  // Each rank's cards and every smaller set of them, the larger sets first,
  // then by rank, then in the order of their positions.
  unsigned group[kPegTestSlots];
  int groups = 0;
  for (const ScoredCombination& c : whole_)
    if (c.kind == kScorePair && groups < kPegTestSlots) {
      // In order of position, which is the order of rank.
      const unsigned mask = MaskOf(c);
      int g = groups++;
      for (; g > 0 && group[g - 1] > mask; --g) group[g] = group[g - 1];
      group[g] = mask;
    }
  for (int n = 4; n >= 2; --n)
    for (int g = 0; g < groups; ++g) {
      const int size = std::popcount(group[g]);
      if (size < n) continue;
      const Positions cards(group[g]);
      for (const Choice& c : ChoicesOf(n, size)) {
        unsigned mask = 0;
        for (int i = 1; i <= n; ++i) mask |= 1u << (cards.p[c.p[i]] - 1);
        if (!tryPair(mask, n)) return searching;
      }
    }
  return true;
}

bool ScoringRun::Sequences() {
  if (filter_ == kFilterCounts || filter_ == kFilterPairsAndFlushes ||
      (filter_ == kFilterScoreButtons && !Scoring.PegSeqSet))
    return true;
  bool searching = true;
  auto trySequence = [&](unsigned mask, int n) {
    const int points = n == 3 && RulesInForce().scoring.twoForSeq ? 2 : n;
    return GoOn(Try(kScoreSequence, mask, points, n < 10, sequenceRepeats_, false), searching);
  };
  if (Play()) {
    for (int n = N_; n >= 3; --n)
      if (prefixRun_[n] && !trySequence(prefix_[n], n)) return searching;
    return true;
  }
  // The stretches of ranks in a row that the plain scorer found, with all
  // their cards; every run inside one is tried, the longer runs first, runs
  // of one length in the order of their positions.
  struct Stretch {
    int low, high;
    unsigned cards;
  } stretches[kPegTestSlots];
  int found = 0;
  for (const ScoredCombination& c : whole_) {
    if (c.kind != kScoreSequence) continue;
    const unsigned mask = MaskOf(c);
    if (mask == 0 || found == kPegTestSlots) continue;
    const int low = cardRanks_[std::countr_zero(mask) + 1];
    const int high = cardRanks_[std::bit_width(mask)];
    if (found > 0 && stretches[found - 1].low == low)
      stretches[found - 1].cards |= mask;
    else
      stretches[found++] = {low, high, mask};
  }
  if (found == 0) return true;
  unsigned runs[256];
  for (int n = N_; n >= 3; --n) {
    int count = 0;
    for (int i = 0; i < found; ++i) {
      const Stretch& s = stretches[i];
      for (int low = s.low; low + n - 1 <= s.high; ++low) {
        // An odometer over the cards of each rank of the run.
        unsigned ofRank[kPegTestSlots] = {};
        for (int j = 0; j < n; ++j)
          for (int p = 1; p <= N_; ++p)
            if ((s.cards >> (p - 1) & 1) && cardRanks_[p] == low + j) ofRank[j] |= 1u << (p - 1);
        unsigned pick[kPegTestSlots];
        for (int j = 0; j < n; ++j) pick[j] = ofRank[j] & (0u - ofRank[j]);
        for (;;) {
          unsigned mask = 0;
          for (int j = 0; j < n; ++j) mask |= pick[j];
          if (count < 256) runs[count++] = mask;
          int j = n - 1;
          for (; j >= 0; --j) {
            const unsigned higher = ofRank[j] & ~((pick[j] << 1) - 1);
            if (higher != 0) {
              pick[j] = higher & (0u - higher);
              break;
            }
            pick[j] = ofRank[j] & (0u - ofRank[j]);
          }
          if (j < 0) break;
        }
      }
    }
    std::sort(runs, runs + count, LexBefore);
    for (int r = 0; r < count; ++r)
      if (!trySequence(runs[r], n)) return searching;
  }
  return true;
}

void ScoringRun::PlayFlush() {
  if (Game.RoundPhase != kPhasePlay || !RulesInForce().scoring.playFlush || Scoring.PairButtonType == kScorePair ||
      filter_ == kFilterSequences || filter_ == kFilterCounts ||
      (filter_ == kFilterScoreButtons && !Scoring.PegPairSet))
    return;
  for (int n = N_; n >= 3; --n) {
    if (!prefixFlush_[n]) continue;
    const Outcome out = Try(kScoreFlush, prefix_[n], n, n < 10, flushRepeats_, false);
    if (out == Outcome::Full) return;
    if (out == Outcome::Recorded && (Reached() || stop_ == kStopFirstInSection)) return;
  }
}

void ScoringRun::ShowFlush() {
  if (Scoring.PairButtonType == kScorePair || filter_ == kFilterCounts || filter_ == kFilterSequences ||
      (filter_ == kFilterScoreButtons && !Scoring.PegPairSet))
    return;
  if (!notices_()) return;

  CardCode* set = Scoring.PegTest;
  for (int k = 1; k <= N_; ++k) set[k] = originalCards_[k];
  if (Game.StockIndex < 1 || Game.StockIndex > kStockSlots) throw ProgramError(9, "Subscript out of range");
  const CardCode starter = Game.Stock[Game.StockIndex];
  starterIncluded_ = set[N_] == starter;

  auto record = [&](int cardCount, int points) {
    std::array<CardCode, 10> cards{};
    for (int k = 1; k <= cardCount; ++k) cards[k - 1] = set[k];
    const int k = CardsUsed(kScoreFlush, cards);
    if (k != 0) {
      if (k <= Scoring.PegScenarioBase) ++flushRepeats_;
      return static_cast<ScoreItem*>(nullptr);
    }
    ScoreItem* item = NewItem();
    if (!item) return item;
    item->Kind = kScoreFlush;
    item->Points = static_cast<std::int16_t>(points);
    item->NumCards = static_cast<std::int16_t>(cardCount);
    for (int k = 1; k <= cardCount; ++k) item->Card(k) = set[k];
    item->Muggins = MugginsMark();
    pointsFound_ += points;
    return item;
  };

  if (Game.ShowingCrib != kNobody) {
    // A crib flushes only with the starter of its suit.
    if (N_ != 5) return;
    const int suit = Suitof(set[1]);
    for (int k = 2; k <= 5; ++k)
      if (Suitof(set[k]) != suit) return;
    record(5, 5);
    return;
  }

  // A full count drops a starter of another suit, so that the hand's own
  // flush still scores; a claim that includes such a starter is no flush.
  if (filter_ == kFilterAll && stop_ == kStopNever && starterIncluded_ && Suitof(starter) != Suitof(set[1])) {
    starterIncluded_ = false;
    N_ = --Scoring.PegTestCount;
  }
  if (set[N_] == starter) starterIncluded_ = true;
  const int h = GetDealSize() == 7 ? 5 : GetDealSize() == 6 ? 4 : 3;
  if (!(N_ == h + 1 || (N_ == h && !starterIncluded_))) return;
  const int suit = Suitof(set[1]);
  for (int k = 2; k <= N_; ++k)
    if (Suitof(set[k]) != suit) return;
  ScoreItem* item = record(h, h);
  if (item && starterIncluded_) {
    item->Points = static_cast<std::int16_t>(h + 1);
    item->NumCards = static_cast<std::int16_t>(h + 1);
    item->Card(h + 1) = set[h + 1];
    pointsFound_ += 1;
  }
}

void ScoringRun::Totals() {
  ScoreItem* list = Scoring.PegScenario;
  // Overlooked items go.
  for (int i = Scoring.PegScenarioBase + 1; i <= Scoring.PegScenarioCount;) {
    if (list[i].Points >= 0) {
      ++i;
      continue;
    }
    for (int j = i; j < Scoring.PegScenarioCount; ++j) list[j] = list[j + 1];
    --Scoring.PegScenarioCount;
  }
  const TurnNumberCode turn = TurnNumber();
  for (int i = Scoring.PegScenarioBase + 1; i <= Scoring.PegScenarioCount; ++i) {
    ScoreItem& item = list[i];
    item.Side = static_cast<std::int16_t>(side_);
    item.Turn = turn;
    switch (item.Kind) {
      case kScoreFifteen:
      case kScoreTwentyFive:
      case kScoreThirtyOne:
      case kScorePair:
      case kScoreSequence:
      case kScoreFlush:
        Scoring.PegScores[item.Kind] = static_cast<std::int16_t>(Scoring.PegScores[item.Kind] + item.Points);
        break;
      default:
        break;
    }
  }
  // Used cards are zeroed, so that a claim's unused cards show.
  const int count = std::clamp<int>(Scoring.PegTestCount, 0, kPegTestSlots);
  for (int s = 1; s <= count; ++s) {
    const CardCode card = Scoring.PegTest[s];
    bool used = false;
    for (int i = Scoring.PegScenarioBase + 1; i <= Scoring.PegScenarioCount && !used; ++i) {
      const ScoreItem& item = list[i];
      const int cards = std::clamp<int>(item.NumCards, 0, kItemCards);
      for (int k = 1; k <= cards && !used; ++k) used = item.Card(k) == card;
    }
    if (used) Scoring.PegTest[s] = 0;
  }
  Scoring.UnusedCardCount = 0;
  if ((!AutoPegging() && Game.WhoseTurn != kOpponentSide && !Scoring.HintAnalysing && !Scoring.ClaimingMuggins) ||
      Scoring.PlayMugginsOpen) {
    std::int16_t unused = 0;
    for (int s = 1; s <= count; ++s)
      if (Scoring.PegTest[s] != 0) ++unused;
    Scoring.UnusedCardCount = unused;
  }
  if (Reached()) Scoring.UnusedCardCount = 0;
  if (Scoring.UnusedCardCount > 0) ClearPegScores();
}

void ScoringRun::Verdict() {
  const std::int16_t* s = Scoring.PegScores;
  if (s[kScorePair] > 0) pairRepeats_ = 0;
  if (s[kScoreSequence] > 0) sequenceRepeats_ = 0;
  if (s[kScoreFifteen] + s[kScoreTwentyFive] + s[kScoreThirtyOne] > 0) countRepeats_ = 0;
  if (s[kScoreFlush] > 0) flushRepeats_ = 0;
  const int found =
      s[kScoreFifteen] + s[kScoreTwentyFive] + s[kScoreThirtyOne] + s[kScorePair] + s[kScoreSequence] + s[kScoreFlush];
  Scoring.ClaimAccepted = found > 0 && Scoring.UnusedCardCount == 0;
  Scoring.ClaimRepeats = static_cast<std::int16_t>(pairRepeats_ + sequenceRepeats_ + countRepeats_ + flushRepeats_);
}

}  // namespace

void CreatePegScenario(int side, ScoreFilter filter, ScoreStop stopRule, NoticeCheck notices) {
  TrapLazy(
      [&] { return Loc("Playlogic:CreatePegScenario", side, static_cast<int>(filter), static_cast<int>(stopRule)); }, 0,
      [&] {
        ScoringRun(side, filter, stopRule, notices).Run();
        return 0;
      });
}

ScoreRules ScoreRulesInForce() { return RulesInForce().scoring; }

int CardsUsed(int kind, const std::array<CardCode, 10>& c) {
  int result = 0;
  TrapLazy([&] { return Loc("Playlogic:CardsUsed", kind, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9]); },
           0,
           [&] {
             int n = 2;
             for (int k = 10; k >= 3; --k)
               if (c[k - 1] > 0) {
                 n = k;
                 break;
               }
             const int r1 = Valueof(c[0]), rn = Valueof(c[n - 1]);
             const int low = std::min(r1, rn), high = std::max(r1, rn);
             const bool mugginsInPlay = Game.RoundPhase == kPhasePlay && Scoring.ClaimingMuggins;
             // The combination's cards by identity, one bit each while they fit.
             std::uint64_t given = 0;
             bool bits = true;
             for (int k = 0; k < n; ++k) {
               const int id = c[k] / 10;
               if (id < 0 || id > 63)
                 bits = false;
               else
                 given |= std::uint64_t{1} << id;
             }
             auto isGiven = [&](CardCode card) {
               const int id = card / 10;
               if (bits) return id >= 0 && id <= 63 && ((given >> id) & 1) != 0;
               for (int k = 0; k < n; ++k)
                 if (SameCard(card, c[k])) return true;
               return false;
             };

             const int items = Scoring.PegScenarioCount;
             if (items < 0 || items > kPegScenarioItems) throw ProgramError(9, "Subscript out of range");
             for (int i = 1; i <= items; ++i) {
               const ScoreItem& item = Scoring.PegScenario[i];
               if (item.Kind != kind) continue;
               const int itemCards = item.NumCards;
               if (itemCards < 0 || itemCards > kItemCards) throw ProgramError(9, "Subscript out of range");
               // Each of the item's cards counts once.
               int m = 0;
               for (int j = 1; j <= itemCards; ++j)
                 if (isGiven(item.Card(j))) ++m;
               bool covers;
               if (kind == kScorePair) {
                 covers = mugginsInPlay ? m == n : m >= 2;
               } else if (kind == kScoreSequence && m > 0 && m < n && m != itemCards) {
                 // The runs share cards and neither holds the other: another run
                 // of a double run has the same ranks; anything else overlaps.
                 int itemLow = 99, itemHigh = -99;
                 for (int j = 1; j <= itemCards; ++j) {
                   itemLow = std::min(itemLow, Valueof(item.Card(j)));
                   itemHigh = std::max(itemHigh, Valueof(item.Card(j)));
                 }
                 covers = itemLow != low || itemHigh != high;
                 if (covers) Scoring.SequenceOverlap = true;
               } else {
                 covers = m == n;
               }
               if (covers) result = i;
             }
             // An item overlooked in this run gives one combination it covers a
             // skill check of its own.
             if (result != 0 && Scoring.PegScenario[result].Points == -1) {
               Scoring.PegScenario[result].Points = -2;
               result = 0;
             }
             return 0;
           });
  // A failure ends the scan with the result as far as it was found.
  return result;
}

bool PlayValid(int kind, const std::array<int, 10>& places) {
  if (Game.RoundPhase != kPhasePlay) return true;
  int h = 2;
  for (int k = 10; k >= 1; --k)
    if (places[k - 1] != 0) {
      h = std::max(k, 2);
      break;
    }
  // The play's fifteen is the running count: every card of the count with the
  // card being played. A twenty-five or thirty-one may be made by the newest
  // cards alone.
  if (kind == kScoreFifteen) {
    const int need = Game.PlayedCount - Game.CountStart + (Scoring.ClaimingMuggins ? 1 : 2);
    if (h < need) return false;
  }
  for (int s : places)
    if (s != 0 && s > h) return false;
  return true;
}
