// STAND-INS for the round flow: see round_flow_standins.h.
#include "engine/round_flow_standins.h"

#include "engine/count_end.h"
#include "engine/game_state.h"
#include "engine/turn_guard.h"
#include "scoring/pegboard.h"
#include "scoring/pegging.h"
#include "scoring/scoring_state.h"

// Grows with each noted call until ResetRoundFlowStandins empties it.
QStringList RoundFlowCalls;
void ResetRoundFlowStandins() { RoundFlowCalls.clear(); }

void HoldPlayerScenario() {
  // Stops at record 25, even when MoveCount is larger.
  for (int i = 1; i <= Scoring.MoveCount && i < 26; ++i) Scoring.PlannedMoves[i] = Scoring.MoveSteps[i];
}

void DoPlayerScenario() { RoundFlowCalls << "DoPlayerScenario"; }

void LoadPlayerShowProfile() {
  Scoring.PegTestCount = 0;
  auto add = [](CardCode card, int tag) {
    if (card == kEmptySlot || card <= 0 || Scoring.PegTestCount >= kPegTestSlots) return;
    // The tag takes the place of the old last digit: 273 with tag 1 becomes 271.
    Scoring.PegTest[++Scoring.PegTestCount] = static_cast<CardCode>(card / 10 * 10 + tag);
  };
  // The crib's cards lie in two lists, so both are read whichever side owns it.
  if (Game.ShowingCrib != kNobody) {
    for (int k = 1; k <= Game.OpponentCribCount && k <= kCribSlots; ++k) add(Game.OpponentCribCards[k], 0);
    for (int k = 1; k <= Game.PlayerCribCount && k <= kCribSlots; ++k) add(Game.PlayerCribCards[k], 0);
  } else {
    for (int k = 1; k <= Game.PlayerHandCount && k <= kHandSlots; ++k) add(Game.PlayerHand[k], 1);
  }
  // The starter goes in last, as the card StockIndex points at.
  if (Game.StockIndex >= 1 && Game.StockIndex <= kStockSlots) add(Game.Stock[Game.StockIndex], 0);
}

