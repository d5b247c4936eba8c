#pragma once
// The flow of a round: starting it from the start button, dealing it, moving
// it from phase to phase and handing the table to the side that acts first.

#include <functional>

// Moves the round to its next phase (cutting the starter on the way into the
// play); with giveTurn it also hands the table to the side that acts.
void NextRoundPhase(bool giveTurn);
// Makes sure the play's status and task hold once the play is under way.
void EnsurePlayPhase();
// The player is about to act in the play (he holds a card and has not said
// Go in this count, after which he is not asked again): the start of his
// turn is kept and its turn file written, so that an end before his move
// brings the game back to this moment, never to an earlier one.
void NotePlayersTurnInPlay();
// The press of the start button: it makes the deal held there, or starts a
// round afresh when none is held.
void ClickButtonToStart();
// Starts a round: deals it afresh. The flag is not used.
void StartRound(bool flag);
// Hands the dealt round to the side that starts. savedMustWait is the busy
// state to put back.
void StartPlaying(bool savedMustWait);
// Readies the round's state and the table for the deal.
void InitializeGame();
// Sets up and deals one round and hands it to the starting side. Without an
// automatic start the deal is held at the start button once the last round
// has left the table: NewDeal returns, the player rests at the program's main
// event loop, and his press of the button makes the deal. afterDeal runs once
// the deal is made, now or at that press, unless another game took the
// table or a self-playing run was stopped meanwhile.
void NewDeal(std::function<void()> afterDeal = {});
// Whether a deal waits at the start button for the player's press.
bool DealHeldAtStartButton();
// The deal held at the start button is given up: another game or another
// deal takes the table, and nothing of the held one is made.
void ForgetHeldDeal();
// Starts the game afresh at round 1; redeal deals the present stock unchanged.
void InitiateRedeal(bool redeal);
