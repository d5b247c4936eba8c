#pragma once
// Muggins: a side pegs for itself points that the other side missed. The
// computer calls it on the player; the player claims it on the computer by
// marking cards and pressing a score button.

#include "rules/scoring/playlogic.h"

// The computer (or, online, the peer's "MU" items) calls muggins on the
// player's last count.
void CheckPlayerMuggins();
// What the player could claim in the opponent's last count (for the hint):
// the items are left in PegScenario and HeldPegScenario, ClaimingMuggins set.
void CheckOpponentMuggins();
// Open the player's claim in the play and in the show.
void ClaimPlayMuggins();
void ClaimShowMuggins();
// Checks and pegs one claim of the player; filter as the score button's.
void ScoreMuggins(ScoreFilter filter);
// The player withdraws his claim.
void CancelMuggins();
// Leaves the muggins mode and clears every mark but the player's hand's.
void FinishMuggins();
// True once after the player's muggins claim has been pegged: its items are
// to be sent to the peer now, and no longer wait.
bool TakeMugginsToSend();
// Checks the peer's declared muggins items against the local engine at
// Master before they are pegged: false (and nothing kept) for a bad set.
bool ValidPeerMuggins();
// Marks the count under claim as done, ends the claim and moves the show on.
void CloseShowClaim();
// Once the player's claim is over: the end of a count that was put off for
// it is done now. False when that ended the round or the game.
bool EndCountPutOff();
// Ends the player's claim in the play and lets the play go on from where the
// claim held it: the count put off ends, a claim on the play's last card
// ends the play, and an opponent's run of cards after the player's Go goes on.
void ResumePlayAfterClaim();
