#pragma once
// Muggins while the opponent plays on: once the player has said Go, the
// opponent may lay several cards in a row; after each of them that follows
// another of its own and pegged nothing, the player is asked whether he
// claims muggins, and a claim made so resumes the opponent's run when done.

// Asks the player and opens a claim on Yes.
void OfferInterimMuggins();
// Closes the claim and lets the opponent play on while the player's Go
// stands; the arguments are the game, round and phase when it was opened.
void ConcludeInterimMuggins(int game, int round, int phase);
