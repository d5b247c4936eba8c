#pragma once
// STAND-INS: the least forms of the round flow's procedures that the pegging,
// the claims and the hint call. The round flow replaces every one of them;
// delete this file and its .cpp once it is in. Each call is noted in
// RoundFlowCalls so that the callers' tests can see which step was taken.

#include <QStringList>

extern QStringList RoundFlowCalls;
void ResetRoundFlowStandins();

// Closes the round at once (and with it the game when a side reached the goal).
void EndRound(bool askFirst);
// Moves the show on to the next count.
void DoNextHandPoints();
// Ends the play and starts the show (offering muggins on the final play first).
void DoFirstHandPoints();
// Ends the current count after a go or thirty-one and starts a new one.
void RestartDiscard();
// Copies MoveSteps records 1..MoveCount into PlannedMoves.
void HoldPlayerScenario();
// Carries out the move planned in PlannedMoves.
void DoPlayerScenario();
// Fills PegTest with the player's hand (or his crib while it is counted) and the starter.
void LoadPlayerShowProfile();
// The player says go.
void PlayerPassing();
// Unfreezes the player's hand.
void ClearPlayerFreeze(bool redraw);
// Confirms the player's count when the preference asks for it.
void ConfirmScore();
// The slot of the player's first card still in hand; 0 when none.
int FirstPlayerLiveCard();
