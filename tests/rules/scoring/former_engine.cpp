// The scoring engine as it was before it became an adapter over the plain
// scorer: every candidate subset tried in turn, the skill check made as each
// combination is recorded. Kept as the yardstick the adapter is held to.

#include "tests/rules/scoring/former_engine.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "foundation/app/errors.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/scoring/choices.h"
#include "rules/scoring/pegboard.h"
#include "rules/scoring/playlogic.h"
#include "rules/scoring/scoring_state.h"

namespace {

using choices::Choice;
using choices::ChoicesOf;

constexpr bool OneBit(unsigned x) { return x != 0 && (x & (x - 1)) == 0; }

enum class Outcome { Passed, Recorded, Full };

// One run of the engine: the working tables over the sorted set and the
// running values that do not outlive the run.
class ScoringRun {
 public:
  ScoringRun(int side, int filter, int stopRule) : side_(side), filter_(filter), stop_(stopRule) {}
  void Run();

 private:
  void SetUp();
  void Sort();
  // Each section returns false when the search is over (the side has the
  // points it needs, or a section ends the whole search).
  bool Counts();
  bool Pairs();
  bool Sequences();
  void ShowFlush();
  void PlayFlush();
  void Totals();
  void Verdict();

  // A candidate that passed its section's test: valid now, not covered,
  // recorded with the skill check. `repeat` counts a combination covered by
  // an item carried over from earlier in the turn.
  Outcome Try(int kind, int n, const std::uint8_t* p, int points, bool skillCheck, int& repeat, bool pairRule);
  bool Reached() const { return pointsFound_ >= pointsNeeded_; }
  ScoreItem* NewItem();
  std::int16_t MugginsMark() const { return Scoring.ClaimingMuggins ? -1 : 0; }

  int side_, filter_, stop_;
  int N_ = 0;
  int pointsNeeded_ = 0;
  int pointsFound_ = 0;
  int countTarget_ = 15, countType_ = kScoreFifteen, countPoints_ = 2;
  int cardPoints_[kPegTestSlots + 1] = {};
  int cardRanks_[kPegTestSlots + 1] = {};
  int cardSuits_[kPegTestSlots + 1] = {};
  int cardSlot_[kPegTestSlots + 1] = {};
  CardCode originalCards_[kPegTestSlots + 1] = {};
  int countRepeats_ = 0, pairRepeats_ = 0, sequenceRepeats_ = 0, flushRepeats_ = 0;
  int pairCoverer_[14] = {};
  bool starterIncluded_ = false;

  // Over every subset of the sorted set, by the bit mask of its positions:
  // the sum of the counting values and the ranks and suits it holds, one bit
  // each. They stand in for comparing neighbours when every rank and suit
  // fits a bit (always, for real cards).
  void BuildSubsetTables();
  bool SameRank(const Choice& c, int n) const;
  bool IsRun(const Choice& c, int n) const;
  bool SameSuit(const Choice& c, int n) const;
  bool subsetBits_ = false;
  std::int16_t subsetSum_[1 << kPegTestSlots];
  std::uint16_t subsetRanks_[1 << kPegTestSlots];
  std::uint16_t subsetSuits_[1 << kPegTestSlots];
};

void ScoringRun::BuildSubsetTables() {
  subsetBits_ = true;
  for (int k = 1; k <= N_; ++k)
    if (cardRanks_[k] < 0 || cardRanks_[k] > 15 || cardSuits_[k] < 0 || cardSuits_[k] > 15) subsetBits_ = false;
  subsetSum_[0] = 0;
  subsetRanks_[0] = 0;
  subsetSuits_[0] = 0;
  for (unsigned m = 1; m < (1u << N_); ++m) {
    const int k = std::countr_zero(m) + 1;
    const unsigned rest = m & (m - 1);
    subsetSum_[m] = static_cast<std::int16_t>(subsetSum_[rest] + cardPoints_[k]);
    if (subsetBits_) {
      subsetRanks_[m] = static_cast<std::uint16_t>(subsetRanks_[rest] | (1u << cardRanks_[k]));
      subsetSuits_[m] = static_cast<std::uint16_t>(subsetSuits_[rest] | (1u << cardSuits_[k]));
    }
  }
}

// The tests compare neighbours from the top, as sorted by rank.
bool ScoringRun::SameRank(const Choice& c, int n) const {
  if (subsetBits_) return OneBit(subsetRanks_[c.mask]);
  for (int i = n; i >= 2; --i)
    if (cardRanks_[c.p[i]] != cardRanks_[c.p[i - 1]]) return false;
  return true;
}

bool ScoringRun::IsRun(const Choice& c, int n) const {
  if (subsetBits_) {
    // n different ranks, one after another: n bits in a row. (Fewer cards
    // than n would leave fewer bits.)
    const unsigned ranks = subsetRanks_[c.mask];
    return ranks != 0 && (ranks >> std::countr_zero(ranks)) == (1u << n) - 1;
  }
  for (int i = n; i >= 2; --i)
    if (cardRanks_[c.p[i]] - cardRanks_[c.p[i - 1]] != 1) return false;
  return true;
}

bool ScoringRun::SameSuit(const Choice& c, int n) const {
  if (subsetBits_) return OneBit(subsetSuits_[c.mask]);
  for (int i = n; i >= 2; --i)
    if (cardSuits_[c.p[i]] != cardSuits_[c.p[i - 1]]) return false;
  return true;
}

void ScoringRun::Run() {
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
  } else if (Rules().TwentyFive && open && (c < 25 || (c == 25 && claiming))) {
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
  for (int k = 1; k <= N_; ++k) cardPoints_[k] = cardRanks_[k] > 9 ? 10 : cardRanks_[k];
  BuildSubsetTables();
}

ScoreItem* ScoringRun::NewItem() {
  // A combination beyond the list's room is refused (the room is made for the largest set).
  if (Scoring.PegScenarioCount >= kPegScenarioItems) return nullptr;
  ScoreItem& item = Scoring.PegScenario[++Scoring.PegScenarioCount];
  item = ScoreItem{};
  return &item;
}

Outcome ScoringRun::Try(int kind, int n, const std::uint8_t* p, int points, bool skillCheck, int& repeat,
                        bool pairRule) {
  std::array<int, 10> places{};
  std::array<CardCode, 10> cards{};
  for (int i = 1; i <= n; ++i) {
    places[i - 1] = cardSlot_[p[i]];
    cards[i - 1] = Scoring.PegTest[p[i]];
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
        int& coverer = pairCoverer_[std::clamp(cardRanks_[p[1]], 0, 13)];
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
  if (!skillCheck || NotStupid(2)) {
    item->Points = static_cast<std::int16_t>(points);
    pointsFound_ += points;
  } else {
    item->Points = -1;
  }
  item->NumCards = static_cast<std::int16_t>(n);
  for (int i = 1; i <= n; ++i) item->Card(i) = Scoring.PegTest[p[i]];
  item->Muggins = MugginsMark();
  return Outcome::Recorded;
}

bool ScoringRun::Counts() {
  const bool runs = filter_ != 7 && filter_ != 8 && (filter_ != 44 || Scoring.PegTotalSet);
  for (;;) {
    if (runs) {
      for (int n = 2; n <= N_; ++n) {
        for (const Choice& c : ChoicesOf(n, N_)) {
          if (subsetSum_[c.mask] != countTarget_) continue;
          const Outcome out = Try(countType_, n, c.p, countPoints_, true, countRepeats_, false);
          if (out == Outcome::Full) return false;
          if (out == Outcome::Recorded) {
            if (Reached()) return false;
            if (stop_ == 44) return true;  // the counts end without their reruns
          }
        }
      }
    }
    if (Game.RoundPhase == kPhasePlay && countType_ == kScoreTwentyFive && DiscardPoints() >= 21) {
      countTarget_ = 31, countType_ = kScoreThirtyOne, countPoints_ = 2;
    } else if (Game.RoundPhase == kPhaseShow && countType_ == kScoreFifteen && Rules().TwentyFive) {
      countTarget_ = 25, countType_ = kScoreTwentyFive, countPoints_ = 2;
    } else {
      return true;
    }
  }
}

bool ScoringRun::Pairs() {
  if (filter_ == 4 || filter_ == 8 || Scoring.PairButtonType == 10 || (filter_ == 44 && !Scoring.PegPairSet))
    return true;
  static constexpr int kPairPoints[5] = {0, 0, 2, 6, 12};
  for (int n = 4; n >= 2; --n) {
    for (const Choice& c : ChoicesOf(n, N_)) {
      if (!SameRank(c, n)) continue;
      const Outcome out = Try(kScorePair, n, c.p, kPairPoints[n], true, pairRepeats_, true);
      if (out == Outcome::Full) return false;
      if (out == Outcome::Recorded) {
        if (Reached()) return false;
        if (stop_ == 44) return true;
      }
    }
  }
  return true;
}

bool ScoringRun::Sequences() {
  if (filter_ == 4 || filter_ == 7 || (filter_ == 44 && !Scoring.PegSeqSet)) return true;
  for (int n = N_; n >= 3; --n) {
    for (const Choice& c : ChoicesOf(n, N_)) {
      if (!IsRun(c, n)) continue;
      const int points = n == 3 && Rules().TwoForSeq ? 2 : n;
      const Outcome out = Try(kScoreSequence, n, c.p, points, n < 10, sequenceRepeats_, false);
      if (out == Outcome::Full) return false;
      if (out == Outcome::Recorded) {
        if (Reached()) return false;
        if (stop_ == 44) return true;
      }
    }
  }
  return true;
}

void ScoringRun::PlayFlush() {
  if (Game.RoundPhase != kPhasePlay || !Rules().PlayFlush || Scoring.PairButtonType == 7 || filter_ == 8 ||
      filter_ == 4 || (filter_ == 44 && !Scoring.PegPairSet))
    return;
  for (int n = N_; n >= 3; --n) {
    for (const Choice& c : ChoicesOf(n, N_)) {
      if (!SameSuit(c, n)) continue;
      const Outcome out = Try(kScoreFlush, n, c.p, n, n < 10, flushRepeats_, false);
      if (out == Outcome::Full) return;
      if (out == Outcome::Recorded && (Reached() || stop_ == 44)) return;
    }
  }
}

void ScoringRun::ShowFlush() {
  if (Scoring.PairButtonType == 7 || filter_ == 4 || filter_ == 8 || (filter_ == 44 && !Scoring.PegPairSet)) return;
  if (!NotStupid(2)) return;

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
  if (filter_ == 1 && stop_ == 1 && starterIncluded_ && Suitof(starter) != Suitof(set[1])) {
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

void FormerPegScenario(int side, int filter, int stopRule) {
  TrapLazy([&] { return Loc("Playlogic:CreatePegScenario", side, filter, stopRule); }, 0,
           [&] {
             ScoringRun(side, filter, stopRule).Run();
             return 0;
           });
}
