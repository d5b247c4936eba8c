#include "rules/engine/game_state.h"

#include "rules/engine/turn_guard.h"

GameState Game;

namespace {
std::uint32_t tableSerial = 0;
}  // namespace

std::uint32_t TableSerial() { return tableSerial; }
void NoteTableChanged() { ++tableSerial; }
void ResetGameState() { Game = GameState{}; }
