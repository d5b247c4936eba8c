#pragma once
// The flow of a round: starting it from the start button, dealing it, moving
// it from phase to phase and handing the table to the side that acts first.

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
// The press of the start button.
void ClickButtonToStart();
// Starts a round: deals it afresh. The flag is not used.
void StartRound(bool flag);
// Hands the dealt round to the side that starts. savedMustWait is the busy
// state to put back.
void StartPlaying(bool savedMustWait);
// Readies the round's state for a deal; without an automatic start it first
// waits for the start button (and does nothing more when the game moves on meanwhile).
void InitializeGame();
// Sets up and deals one round and hands it to the starting side.
void NewDeal();
// Starts the game afresh at round 1; redeal deals the present stock unchanged.
void InitiateRedeal(bool redeal);
