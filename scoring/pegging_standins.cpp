// STAND-IN: see pegging_standins.h.
#include "scoring/pegging_standins.h"

#include "engine/game_state.h"
#include "engine/gamectrl.h"
#include "engine/round_end.h"
#include "engine/show.h"
#include "records/records_state.h"
#include "records/score_log.h"
#include "scoring/pegboard.h"
#include "scoring/scoring_state.h"

#include <algorithm>

namespace {

// The kind is also the index into PegScores, whose entry is replaced, not added to. A full list
// drops the item silently.
void AppendItem(int kind, int points) {
  if (Scoring.PegScenarioCount >= kPegScenarioItems) return;
  ScoreItem& item = Scoring.PegScenario[++Scoring.PegScenarioCount];
  item = ScoreItem{};
  item.Kind = static_cast<std::int16_t>(kind);
  item.NumCards = 1;
  item.Points = static_cast<std::int16_t>(points);
  Scoring.PegScores[kind] = static_cast<std::int16_t>(points);
}

// The point of a go or the last card (or the two of a thirty-one) that the
// end of a count or of the play leaves to the side that laid the last card.
void AddCountEndItem() {
  if (Game.RoundPhase != kPhasePlay || Scoring.ClaimingMuggins) return;
  if (!Game.CountEnding && !Game.LastCardPegging) return;
  const int turn = TurnNumber();
  // One of these three kinds already logged or prepared for the turn rules out all of them, so a
  // thirty-one does not also earn a go.
  for (int kind : {int(kScoreGo), int(kScoreLastCard), int(kScoreThirtyOne)})
    if (AlreadyScored(kind, turn) || AlreadyPrepared(kind, turn)) return;
  // A count ended at 31 gives two points; one ended at 28 gives one, as a go while either side has
  // live cards, otherwise as the last card.
  if (Game.CountEnding && DiscardPoints() == 31)
    AppendItem(kScoreThirtyOne, 2);
  else if (Game.PlayerLiveCards + Game.OpponentLiveCards > 0 && Game.CountEnding)
    AppendItem(kScoreGo, 1);
  else
    AppendItem(kScoreLastCard, 1);
}

void PegSide(int side) {
  AddCountEndItem();
  const int from = std::max<int>(Scoring.PegScenarioBase, 0) + 1;
  int total = 0;
  for (int i = from; i <= Scoring.PegScenarioCount; ++i) {
    ScoreItem& item = Scoring.PegScenario[i];
    // Overlooked items carry negative points and are neither logged nor pegged.
    if (item.Points <= 0) continue;
    item.Side = static_cast<std::int16_t>(side);
    item.Turn = TurnNumber();
    total += item.Points;
    AddScoreEntry(side, i);
  }
  // Moving the base past the pegged items keeps a second call from pegging them again.
  Scoring.PegScenarioBase = Scoring.PegScenarioCount;
  ClearPegScores();
  if (total == 0) return;
  const bool player = side == kPlayerSide;
  std::int16_t& front = player ? Game.PlayerFrontPeg : Game.OpponentFrontPeg;
  std::int16_t& back = player ? Game.PlayerBackPeg : Game.OpponentBackPeg;
  (player ? Game.PlayerRoundPoints : Game.OpponentRoundPoints) += static_cast<std::int16_t>(total);
  // The back peg takes the hole the front peg leaves: pegs at 25 and 30 with four points become 30
  // and 34.
  back = front;
  front = static_cast<std::int16_t>(front + total);
  const int goal = GetPointsGoal();
  // GoalReached is set before EndRound, so pegging during the round's end cannot end it twice. A
  // goal of 0 or less never ends the round here.
  if (goal > 0 && front >= goal && !Game.GoalReached) {
    Game.GoalReached = true;
    EndRound(false);
  }
}

}  // namespace

void PegPlayerPoints() { PegSide(kPlayerSide); }
void PegOpponentPoints() { PegSide(kOpponentSide); }
void CheckPlayerMuggins() {}
void DoHint(int) {}
