#include "rules/engine/game_state.h"

#include "rules/engine/round_flow.h"
#include "rules/engine/turn_guard.h"

GameState Game;

namespace {
std::uint32_t tableSerial = 0;
}  // namespace

std::uint32_t TableSerial() { return tableSerial; }
void NoteTableChanged() {
  ++tableSerial;
  // A deal held at the start button was the last game's: it is not made on
  // the one that takes the table.
  ForgetHeldDeal();
}
void ResetGameState() { Game = GameState{}; }

void ClearRoundPoints() {
  Game.PlayerRoundPoints = Game.OpponentRoundPoints = 0;
  Game.RoundPointsInScore = false;
}

void ShowFreshGameState() {
  Game.RoundCount = 0;
  Game.RoundNumber = 1;
  Game.PlayerScore = Game.OpponentScore = 0;
  ClearRoundPoints();
  Game.RoundsWon = Game.RoundsLost = 0;
  Game.PlayerBackPegAtDeal = Game.OpponentBackPegAtDeal = 0;
  Game.PlayerFrontPeg = Game.PlayerBackPeg = Game.OpponentFrontPeg = Game.OpponentBackPeg = 0;
  Game.TurnSaved = Game.PreviousTurnSaved = kNoTurnSaved;
}

void PutBackDeal(const DealState& deal) { static_cast<DealState&>(Game) = deal; }
