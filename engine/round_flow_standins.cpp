// STAND-INS for the round flow: see round_flow_standins.h.
#include "engine/round_flow_standins.h"

#include "commands/commands_state.h"
#include "engine/count_end.h"
#include "engine/game_state.h"
#include "engine/turn_guard.h"
#include "scoring/pegboard.h"
#include "scoring/pegging.h"
#include "scoring/scoring_state.h"

QStringList RoundFlowCalls;
void ResetRoundFlowStandins() { RoundFlowCalls.clear(); }

// At the end of the play: one for last, then the hands go back and the show opens.
void EndRound(bool askFirst) {
  RoundFlowCalls << QString("EndRound(%1)").arg(askFirst ? 1 : 0);
  if (Game.GoalReached || Game.RoundPhase != kPhasePlay) return;
  if (Game.PlayedCount >= 1 && !AlreadyScored(kScoreLastCard, Game.PlayedCount) &&
      !AlreadyScored(kScoreGo, Game.PlayedCount)) {
    const TurnMark mark;
    Game.LastCardPegging = true;
    if (Game.PlayedPile[Game.PlayedCount] % 2 == 1)
      PegOpponentPoints();
    else
      PegPlayerPoints();
    if (mark.Changed()) return;
    Game.LastCardPegging = false;
  }
  if (Game.GoalReached) return;
  DoFirstHandPoints();
}
void DoNextHandPoints() { RoundFlowCalls << "DoNextHandPoints"; }
void DoFirstHandPoints() {
  RoundFlowCalls << "DoFirstHandPoints";
  ReturnHands();
  Game.RoundPhase = kPhaseShow;
}
void OpponentPegging() {}

void HoldPlayerScenario() {
  for (int i = 1; i <= Scoring.MoveCount && i < 26; ++i) Scoring.PlannedMoves[i] = Scoring.MoveSteps[i];
}

void DoPlayerScenario() { RoundFlowCalls << "DoPlayerScenario"; }

void LoadPlayerShowProfile() {
  Scoring.PegTestCount = 0;
  auto add = [](CardCode card, int tag) {
    if (card == kEmptySlot || card <= 0 || Scoring.PegTestCount >= kPegTestSlots) return;
    Scoring.PegTest[++Scoring.PegTestCount] = static_cast<CardCode>(card / 10 * 10 + tag);
  };
  if (Game.ShowingCrib != kNobody) {
    for (int k = 1; k <= Game.OpponentCribCount && k <= kCribSlots; ++k) add(Game.OpponentCribCards[k], 0);
    for (int k = 1; k <= Game.PlayerCribCount && k <= kCribSlots; ++k) add(Game.PlayerCribCards[k], 0);
  } else {
    for (int k = 1; k <= Game.PlayerHandCount && k <= kHandSlots; ++k) add(Game.PlayerHand[k], 1);
  }
  if (Game.StockIndex >= 1 && Game.StockIndex <= kStockSlots) add(Game.Stock[Game.StockIndex], 0);
}

void ConfirmScore() { RoundFlowCalls << "ConfirmScore"; }

void SpeakSwitch() { RoundFlowCalls << "SpeakSwitch"; }
void ExeSwitch() {
  RoundFlowCalls << "ExeSwitch";
  Commands.SwitchGame = 0;
}
