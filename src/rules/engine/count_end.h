#pragma once
// The end of a count of the play, and the return of the played cards to the
// hands they came from at the end of the play.

// Closes the present count: pegs what the side that laid the last card is
// still due (the go, or a thirty-one not yet scored), unless a muggins claim
// must be settled first, and starts the next count on the same pile.
void RestartDiscard();
// Gives every played card back to its hand; afterwards the pile is empty and
// both hands are whole and sorted for the show.
void ReturnHands();
