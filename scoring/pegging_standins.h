#pragma once
// STAND-IN: the pegging in its least form. The new items of PegScenario are
// logged, added to the side's round points and pegged at once (no hole-by-hole
// animation, no summary, no confirmation); a go, a thirty-one or the last card
// due at the end of a count or of the play is added first; a side at the goal
// ends the round. The pegging subsystem replaces this file.

void PegPlayerPoints();
void PegOpponentPoints();
// The computer's muggins check on the player's last play: nothing yet.
void CheckPlayerMuggins();
// The hand analysis of the hint: nothing yet.
void DoHint(int mode);
