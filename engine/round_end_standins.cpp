// STAND-IN: see round_end_standins.h.
#include "engine/round_end_standins.h"

#include "engine/count_end.h"
#include "engine/game_state.h"
#include "engine/gamectrl.h"
#include "engine/turn_guard.h"
#include "scoring/pegboard.h"
#include "scoring/pegging_standins.h"

void EndRound(bool) {
  if (Game.GoalReached || Game.RoundPhase != kPhasePlay) return;
  // The last card earns its point only if neither a last card nor a go has been scored for it yet;
  // an odd tag marks it as the opponent's.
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
  // Pegging that point may have reached the goal, and then no show follows.
  if (Game.GoalReached) return;
  DoFirstHandPoints();
}

void DoFirstHandPoints() {
  ReturnHands();
  Game.RoundPhase = kPhaseShow;
}

void DoNextHandPoints() {}
void ConfirmScore() {}
void OpponentPegging() {}
