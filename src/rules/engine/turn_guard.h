#pragma once
// The turn guard: every procedure of the round flow that waits, animates,
// opens a box or speaks notes the game, the round and the turn first, and
// stops at once afterwards when any of them moved on meanwhile (a restart, an
// undo, a closed game, the peer), or when the game on the table is leaving
// it (an online session was marked ended) or another game took it.

#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/peer_outbox.h"

// Counts the changes of the game on the table as a whole: an online
// session's game taking the table, and the offline game coming back.
std::uint32_t TableSerial();
void NoteTableChanged();

struct TurnMark {
  std::int16_t game = Game.GameNumber;
  std::int16_t round = Game.RoundNumber;
  TurnNumberCode turn = TurnNumber();
  std::uint32_t table = TableSerial();

  bool RoundChanged() const { return game != Game.GameNumber || round != Game.RoundNumber || TableChanged(); }
  // Another game took the table, or the online session whose round this was
  // was marked ended (its game is leaving the table): the round's own
  // numbers may not have moved on.
  bool TableChanged() const { return table != TableSerial(); }
  bool Changed() const { return RoundChanged() || turn != TurnNumber(); }
};
