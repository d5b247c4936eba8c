#pragma once
// The cards the player marks on the table to declare points or claim
// muggins: the crib's marks, how many cards are marked, and the set handed
// to the scoring engine.

// Fills PegTest with the marked cards: the hand being declared (tag 1), then
// the current count's marked pile cards newest first, the marked crib cards
// and the starter (tag 0). card > 0 stands for the hand part in the play. A
// set of more than ten cards is refused: PegTestCount is then 0.
void LoadPlayerPegSelection(int card);
// Toggles the mark of crib card 1..4 (1, 2 the opponent's; 3, 4 the player's).
void CribHilite(int index);
// Cards the player has marked in his hand, the pile, the crib and the starter.
int CurrentlyHilited();
