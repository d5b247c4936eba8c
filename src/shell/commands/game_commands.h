#pragma once
// The commands that act on the game itself: a new, replayed or replicated
// game, a replayed round, exit and terminate, undo to an earlier turn, the
// swap of the hands, the pop-up play, the hint and the explanation. Each
// applies the busy rule as its menu item needs; the game engine does the work.

// Start New Game: a fresh seed, round 1, zero scores.
void ClickmenuDeal();
// A fresh game with a new shuffle, without a question (the deal size changed).
void RedealFreshGame();
// Replay This Game: round 1 again from the game's own seed.
void ClickmenuRestartGame();
// Replicate Previous Game: the previous game's seed in place of this game's.
void ClickmenuReplicate();
// Replay This Round; noConfirm skips the question and leaves the pegs to the caller.
void ClickmenuRestartRound(bool noConfirm);
// Deals the current round again from the same stock.
void DoRoundRestart();
// Exit: sleeps in the tray or ends the session, carrying out a pending
// switch to a linked program.
void clickmenuQuit();
// The Exit command past the busy check of the menus, as the program carries
// it out for the player (the exit chosen for after the next deal).
void CarryOutExit();
// Terminate: exit without the choice of sleeping.
void ClickmenuTerminate();
// Undo Previous Turn: the Return To Turn window at the turns of this round.
void ClickmenuReturnTurn();
// Swap Cards: the player's and the opponent's hands change places.
void ClickmenuSwitch();
// The pop-up menu's Play item: the card under the pointer is played.
void ClickmenuDiscard();
// Suggest Hint.
void ClickmenuHint();
// Explain Options.
void ClickmenuAssist();
