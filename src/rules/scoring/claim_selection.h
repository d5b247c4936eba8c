#pragma once
// The cards the player marks on the table to declare points or claim
// muggins: the crib's marks, how many cards are marked, and the set handed
// to the scoring engine.

#include <functional>

// Fills PegTest with the marked cards: the hand being declared (tag 1), then
// the current count's marked pile cards newest first, the marked crib cards
// and the starter (tag 0). card > 0 stands for the hand part in the play. A
// set of more than ten cards is refused: PegTestCount is then 0.
void LoadPlayerPegSelection(int card);
// Toggles the mark of crib card 1..4 (1, 2 the opponent's; 3, 4 the player's).
void CribHilite(int index);
// Cards the player has marked in his hand, the pile, the crib and the starter.
int CurrentlyHilited();
// After the player's claims changed (a claim set or taken back, a muggins
// claim withdrawn) the status line asks for what the player can do now: it
// is chosen again while it still shows one of the prompts to play, claim or
// declare; a line the game has moved on to is left as it is.
void ShowPlayerPromptAgain();

// The starter marked for a claim or not.
void MarkStarter(bool marked);
// Marks crib card 1..4 for a spoken claim (the count of marks is left as it is).
void MarkCribCard(int index);
// A click on pile position p of the count: when it is marked, it and the
// marked cards of the count before it lose their marks; otherwise it and
// every card after it are marked. While the count claim (15, 25, 31) is set
// a click only marks: that claim takes every card of the count.
void TogglePileMarks(int position);
// The verdict of the last claim is forgotten.
void ForgetClaimVerdict();
// Runs step at full skill (5), the skill in force put back after it.
void AtFullSkill(const std::function<void()>& step);
// The player's claim in the play with the card at slot: the card joins the
// marked cards and the set is scored at full skill as the set buttons
// declare; ClaimAccepted then holds the verdict.
void CheckPlayClaim(int slot);
