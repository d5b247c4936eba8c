#pragma once
// STAND-INS: the least forms of the round flow's procedures that the pegging,
// the claims and the hint call. The round flow replaces every one of them;
// delete this file and its .cpp once it is in. Each call is noted in
// RoundFlowCalls so that the callers' tests can see which step was taken.

#include <QStringList>

#include "engine/count_end.h"
#include "engine/player_moves.h"

extern QStringList RoundFlowCalls;
void ResetRoundFlowStandins();

// At the end of the play pegs one for last and opens the show; at the goal it
// stops (the end of a round and of a game are not built yet).
void EndRound(bool askFirst);
// Moves the show on to the next count.
void DoNextHandPoints();
// Ends the play and starts the show (offering muggins on the final play first).
void DoFirstHandPoints();
// Copies MoveSteps records 1..MoveCount into PlannedMoves.
void HoldPlayerScenario();
// Carries out the move planned in PlannedMoves.
void DoPlayerScenario();
// Fills PegTest with the player's hand (or his crib while it is counted) and the starter.
void LoadPlayerShowProfile();
// Confirms the player's count when the preference asks for it.
void ConfirmScore();
// The opponent's count in the show.
void OpponentPegging();
// The switch to a linked program of the suite: its announcement, and its
// start (no linked program is installed, so the switch is dropped).
void SpeakSwitch();
void ExeSwitch();
