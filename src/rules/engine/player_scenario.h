#pragma once
// The player's planned moves and his show profile: carrying out the move the
// hint planned for the player (on request, and whenever the computer plays
// the player's side), keeping that plan, the card set the player counts in
// the show, and the confirmation of the points just pegged.
//
// A plan is a list of steps in the score-item layout: Kind 1 throw (the
// cards are hand slots), 2 or 3 lay a card (the card's code); NumCards the
// cards of the step; Points what the step should make.

// Copies steps 1..MoveCount of MoveSteps into PlannedMoves (kind, cards and
// points); step 1's card count then also records the number of steps.
void HoldPlayerScenario();
// Carries out step 1 of the kept plan for the player, with the same checks
// and prompts as the player's own move.
void DoPlayerScenario();
// Fills PegTest for the player's count in the show: his own crib (the
// opponent's two discards, then his, untagged) or the cards he holds
// (tagged +1), and last the starter, untagged.
void LoadPlayerShowProfile();
// Shows the player the points just pegged, at most once per action.
void ConfirmScore();
