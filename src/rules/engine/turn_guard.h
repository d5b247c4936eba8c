#pragma once
// The turn guard: every procedure of the round flow that waits, animates,
// opens a box or speaks notes the game, the round and the turn first, and
// stops at once afterwards when any of them moved on meanwhile (a restart, an
// undo, a closed game, the peer).

#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"

struct TurnMark {
  std::int16_t game = Game.GameNumber;
  std::int16_t round = Game.RoundNumber;
  TurnNumberCode turn = TurnNumber();

  bool RoundChanged() const { return game != Game.GameNumber || round != Game.RoundNumber; }
  bool Changed() const { return RoundChanged() || turn != TurnNumber(); }
};
