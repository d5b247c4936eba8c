#pragma once
// STAND-INS: the least forms of the player's planned moves and show profile
// that the hint and the claims call. The self-playing modes replace them;
// delete this file and its .cpp once they are in. Each call is noted in
// RoundFlowCalls so that the callers' tests can see which step was taken.

#include <QStringList>

#include "engine/count_end.h"
#include "engine/player_moves.h"

extern QStringList RoundFlowCalls;
void ResetRoundFlowStandins();

// Copies MoveSteps records 1..MoveCount into PlannedMoves.
void HoldPlayerScenario();
// Carries out the move planned in PlannedMoves.
void DoPlayerScenario();
// Fills PegTest with the player's hand (or his crib while it is counted) and the starter.
void LoadPlayerShowProfile();
