// The throw to the crib: the computer's own, and the one the hint advises.
//
// Every possible throw is weighed by the points of the cards kept, scored by
// the engine without a starter, plus or minus the expected worth of the
// thrown cards to the crib, taken from two fixed tables by rank. The skill in
// force decides how closely the crib is weighed.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/app/errors.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/table_view.h"
#include "rules/scoring/pegboard.h"
#include "rules/scoring/playlogic.h"
#include "rules/scoring/scoring_state.h"

namespace {

// Expected crib points of two thrown cards when the crib is the thrower's
// own (the thrower deals), by the ranks ace to king.
constexpr float kMyCrib[13][13] = {
    {5.4f, 4.2f, 4.5f, 5.4f, 5.5f, 3.9f, 3.9f, 3.8f, 3.4f, 3.4f, 3.6f, 3.4f, 3.4f},
    {4.2f, 5.7f, 7.0f, 4.5f, 5.5f, 3.9f, 3.8f, 3.7f, 3.7f, 3.6f, 3.8f, 3.6f, 3.5f},
    {4.5f, 7.0f, 5.9f, 4.9f, 6.0f, 3.8f, 3.6f, 3.9f, 3.8f, 3.6f, 3.9f, 3.6f, 3.7f},
    {5.4f, 4.5f, 4.9f, 5.6f, 6.5f, 3.9f, 3.7f, 3.8f, 3.7f, 3.6f, 3.9f, 3.6f, 3.6f},
    {5.5f, 5.5f, 6.0f, 6.5f, 8.8f, 6.6f, 6.0f, 5.5f, 5.4f, 6.7f, 7.0f, 6.6f, 6.7f},
    {3.9f, 3.9f, 3.8f, 3.9f, 6.6f, 5.8f, 5.0f, 4.6f, 5.1f, 3.2f, 3.4f, 3.2f, 3.1f},
    {3.9f, 3.8f, 3.6f, 3.7f, 6.0f, 5.0f, 5.9f, 6.5f, 4.0f, 3.2f, 3.5f, 3.2f, 3.3f},
    {3.8f, 3.7f, 3.9f, 3.8f, 5.5f, 4.6f, 6.5f, 5.4f, 4.7f, 3.8f, 3.5f, 3.2f, 3.2f},
    {3.4f, 3.7f, 3.8f, 3.7f, 5.4f, 5.1f, 4.0f, 4.7f, 5.2f, 4.3f, 4.0f, 3.0f, 3.1f},
    {3.4f, 3.6f, 3.6f, 3.6f, 6.7f, 3.2f, 3.2f, 3.8f, 4.3f, 4.8f, 4.6f, 3.3f, 2.8f},
    {3.6f, 3.8f, 3.9f, 3.9f, 7.0f, 3.4f, 3.5f, 3.5f, 4.0f, 4.6f, 5.3f, 4.8f, 4.0f},
    {3.4f, 3.6f, 3.6f, 3.6f, 6.6f, 3.2f, 3.2f, 3.2f, 3.0f, 3.3f, 4.8f, 4.8f, 3.5f},
    {3.4f, 3.5f, 3.7f, 3.6f, 6.7f, 3.1f, 3.3f, 3.2f, 3.1f, 2.8f, 4.0f, 3.5f, 4.6f},
};

// The same when the cards go into the other side's crib (the thrower starts
// the round).
constexpr float kHisCrib[13][13] = {
    {6.0f, 5.1f, 5.1f, 5.7f, 6.0f, 4.9f, 4.9f, 4.9f, 4.5f, 4.5f, 4.7f, 4.3f, 4.3f},
    {5.1f, 6.4f, 7.3f, 5.3f, 6.1f, 5.0f, 5.0f, 4.9f, 4.7f, 4.6f, 4.8f, 4.6f, 4.5f},
    {5.1f, 7.3f, 6.7f, 6.0f, 6.8f, 4.9f, 5.0f, 5.0f, 4.9f, 4.6f, 4.9f, 4.6f, 4.5f},
    {5.7f, 5.3f, 6.0f, 6.5f, 7.3f, 5.3f, 4.9f, 4.9f, 4.7f, 4.5f, 4.9f, 4.5f, 4.4f},
    {6.0f, 6.1f, 6.8f, 7.3f, 9.4f, 7.5f, 7.0f, 6.3f, 6.2f, 7.4f, 7.8f, 7.3f, 7.2f},
    {4.9f, 5.0f, 4.9f, 5.3f, 7.5f, 7.0f, 6.4f, 5.9f, 6.3f, 4.3f, 4.6f, 4.2f, 4.1f},
    {4.9f, 5.0f, 5.0f, 4.9f, 7.0f, 6.4f, 7.1f, 7.6f, 5.3f, 4.3f, 4.7f, 4.3f, 4.3f},
    {4.9f, 4.9f, 5.0f, 4.9f, 6.3f, 5.9f, 7.6f, 6.8f, 5.8f, 5.1f, 4.6f, 4.3f, 4.2f},
    {4.5f, 4.7f, 4.9f, 4.7f, 6.2f, 6.3f, 5.3f, 5.8f, 6.4f, 5.4f, 5.0f, 4.1f, 4.0f},
    {4.5f, 4.6f, 4.6f, 4.5f, 7.4f, 4.3f, 4.3f, 5.1f, 5.4f, 6.1f, 5.6f, 4.6f, 3.9f},
    {4.7f, 4.8f, 4.9f, 4.9f, 7.8f, 4.6f, 4.7f, 4.6f, 5.0f, 5.6f, 6.4f, 5.5f, 4.8f},
    {4.3f, 4.6f, 4.6f, 4.5f, 7.3f, 4.2f, 4.3f, 4.3f, 4.1f, 4.6f, 5.5f, 5.8f, 4.5f},
    {4.3f, 4.5f, 4.5f, 4.4f, 7.2f, 4.1f, 4.3f, 4.2f, 4.0f, 3.9f, 4.8f, 4.5f, 5.7f},
};

float TableValue(const float (&table)[13][13], int card1, int card2) {
  const int r1 = Valueof(card1), r2 = Valueof(card2);
  if (r1 < 1 || r1 > 13 || r2 < 1 || r2 > 13) return 0.0f;
  return table[r1 - 1][r2 - 1];
}

// The mean of the card's row, summed in single precision.
float RowMean(float (*value)(int, int), int card) {
  float sum = 0.0f;
  for (int rank = 1; rank <= 13; ++rank) sum += value(10 * rank, card);
  return sum / 13.0f;
}

// A whole number, halves to the even one (the default rounding mode).
float RoundEven(float value) { return std::nearbyint(value); }

constexpr int kWorkSlots = 7;    // the largest hand
constexpr int kCandidates = 21;  // every pair of seven cards

struct Candidate {
  int kept = 0;
  float crib = 0.0f;  // as weighted at the skill in force
  int first = 0;      // 0 in the one-card mode
  int second = 0;
};

// The fifteen, pair, sequence and flush totals are cleared after a choice, so
// that the trial runs leave nothing to peg.
void ClearTrialTotals() {
  Scoring.PegScores[kScoreFifteen] = 0;
  Scoring.PegScores[kScorePair] = 0;
  Scoring.PegScores[kScoreSequence] = 0;
  Scoring.PegScores[kScoreFlush] = 0;
}

void ChooseThrow(int who) {
  const bool player = who == kPlayerSide;
  const bool dealCrib = RulesInForce().oneToCrib;
  CardCode work[kWorkSlots + 1] = {};
  int n = 0;

  if (player) {
    n = Game.PlayerHandCount;
    if (n < 0 || n > kWorkSlots) throw ProgramError(9, "Subscript out of range");
    for (int m = 1; m <= n; ++m) work[m] = Game.PlayerHand[m];
    if (Game.PlayerCribCount == 1) work[0] = Game.PlayerCribCards[1];
  } else {
    Game.MustWait = true;
    Game.WhoseTurn = kOpponentSide;
    SetPlayStatus(kStatusOpponentActs);
    Table().ShowStatusDisplay(kLineOpponentThinking);
    if (Rules().OpponentSkill == 0) {
      // Carefree: the first cards of the hand, unseen.
      DiscardChoice& d = Scoring.OpponentDiscards;
      if (Game.OpponentCribCount == 1 || dealCrib) {
        d.Count = 1;
        d.First = Game.OpponentHand[1];
      } else {
        d.Count = 2;
        d.First = Game.OpponentHand[1];
        d.Second = Game.OpponentHand[2];
      }
      d.KeptPoints = 0;
      d.CribValue = 0;
      ClearTrialTotals();
      return;
    }
    n = Game.OpponentHandCount;
    if (n < 0 || n > kWorkSlots) throw ProgramError(9, "Subscript out of range");
    for (int m = 1; m <= n; ++m) work[m] = Game.OpponentHand[m];
  }

  const bool oneCard = dealCrib || (player && Game.PlayerCribCount == 1);
  const SideCode thrower = player ? kPlayerSide : kOpponentSide;
  const bool ownCrib = thrower != WhoStartsRound(Game.RoundNumber);
  const int skill = Scoring.SkillInForce;

  Candidate list[kCandidates + 1];
  int count = 0;
  const int firstFrom = oneCard ? 0 : 1, firstTo = oneCard ? 0 : n - 1;
  for (int k = firstFrom; k <= firstTo; ++k) {
    if (k > 0 && work[k] == kEmptySlot) continue;
    for (int l = k + 1; l <= n; ++l) {
      if (work[l] == kEmptySlot) continue;
      if (count >= kCandidates) throw ProgramError(9, "Subscript out of range");
      Candidate& c = list[++count];
      c.first = k;
      c.second = l;

      float crib;
      if (dealCrib)
        crib = ownCrib ? MySingleCribVal(work[l]) : HisSingleCribVal(work[l]);
      else
        crib = ownCrib ? MyCribVal(work[k], work[l]) : HisCribVal(work[k], work[l]);

      Scoring.PegTestCount = 0;
      for (int m = 1; m <= n; ++m) {
        if (m == l || (k != 0 && m == k) || work[m] == kEmptySlot) continue;
        Scoring.PegTest[++Scoring.PegTestCount] = static_cast<CardCode>(PlainCard(work[m]) + 1);
      }
      Scoring.PegScenarioCount = 0;
      Scoring.PegScenarioBase = 0;
      CreatePegScenario(who, kFilterAll, kStopNever);
      const std::int16_t* s = Scoring.PegScores;
      c.kept = s[kScoreFifteen] + s[kScoreTwentyFive] + s[kScorePair] + s[kScoreSequence] + s[kScoreFlush];

      if (skill >= 5)
        c.crib = crib;
      else if (skill >= 2)
        c.crib = RoundEven(crib);
      else
        c.crib = 0.0f;
    }
  }

  std::vector<float> values(static_cast<std::size_t>(count));
  for (int i = 1; i <= count; ++i)
    values[static_cast<std::size_t>(i - 1)] =
        static_cast<float>(list[i].kept) + (ownCrib ? list[i].crib : -list[i].crib);
  const int chosen = BestThrowOf(values);
  ClearTrialTotals();
  if (chosen == 0) throw ProgramError(5, "No throw to choose");

  const Candidate& c = list[chosen];
  DiscardChoice& d = player ? Scoring.HintDiscards : Scoring.OpponentDiscards;
  const bool single = dealCrib || (player && Game.PlayerCribCount == 1);
  if (single) {
    d.Count = 1;
    d.First = static_cast<std::int16_t>(player ? c.second : work[c.second]);
  } else {
    d.Count = 2;
    d.First = static_cast<std::int16_t>(player ? c.first : work[c.first]);
    d.Second = static_cast<std::int16_t>(player ? c.second : work[c.second]);
  }
  d.KeptPoints = static_cast<std::int16_t>(c.kept);
  d.CribValue = static_cast<std::int16_t>(RoundEven(c.crib));
}

// After a failure the throw must still be one the side can make: its first
// cards in hand, nothing claimed for them.
void FallBackThrow(int who) {
  const bool player = who == kPlayerSide;
  const CardCode* hand = player ? Game.PlayerHand : Game.OpponentHand;
  const int handCount = std::clamp<int>(player ? Game.PlayerHandCount : Game.OpponentHandCount, 0, kHandSlots);
  const int wanted = RulesInForce().oneToCrib || (player ? Game.PlayerCribCount : Game.OpponentCribCount) == 1 ? 1 : 2;
  DiscardChoice& d = player ? Scoring.HintDiscards : Scoring.OpponentDiscards;
  d = DiscardChoice{};
  for (int m = 1; m <= handCount && d.Count < wanted; ++m) {
    if (hand[m] == kEmptySlot) continue;
    const std::int16_t pick = player ? static_cast<std::int16_t>(m) : hand[m];
    if (++d.Count == 1)
      d.First = pick;
    else
      d.Second = pick;
  }
}

}  // namespace

float MyCribVal(int card1, int card2) { return TableValue(kMyCrib, card1, card2); }
float HisCribVal(int card1, int card2) { return TableValue(kHisCrib, card1, card2); }
float MySingleCribVal(int card) { return RowMean(MyCribVal, card); }
float HisSingleCribVal(int card) { return RowMean(HisCribVal, card); }

int BestThrowOf(const std::vector<float>& values) {
  // Each candidate is weighed against the running best held as a whole
  // number, at every skill: the first of equal values wins.
  int chosen = 0;
  float best = -999.0f;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i] > best) {
      chosen = static_cast<int>(i) + 1;
      best = RoundEven(values[i]);
    }
  }
  return chosen;
}

void SelectCandidates(int who) {
  const bool chosen = TrapLazy([&] { return Loc("Playlogic:SelectCandidates", who); }, false,
                               [&] {
                                 ChooseThrow(who);
                                 return true;
                               });
  if (!chosen) FallBackThrow(who);
}
