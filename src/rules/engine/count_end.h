#pragma once
// The end of a count of the play, and the return of the played cards to the
// hands they came from at the end of the play.

// Closes the present count: pegs what the side that laid the last card is
// still due (the go, or a thirty-one not yet scored), unless a muggins claim
// must be settled first, and starts the next count on the same pile.
void RestartDiscard();
// The play is over once no card is left in either hand; with the play ending
// at 31 also at a count of 31, and where a side that said Go meets the other
// side's last card (a Go on both sides: nobody can lay a card).
bool PlayIsOver();
// Gives every played card back to its hand; afterwards the pile is empty and
// both hands are whole and sorted for the show.
void ReturnHands();
// The first count of the play starts with the pile's first card.
void StartFirstCount();
// No card is on the pile.
void EmptyPile();
// A muggins claim on the count that has just ended makes it current again,
// so that its cards can be picked; the next count restarts after the claim.
void ReopenEndedCount();
