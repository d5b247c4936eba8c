#pragma once
// The end of every stage of a round: the end of the play opens the show; a
// side at the goal or the close of the show ends the round (the round's
// points added, recorded and announced, the end-of-round box with OK,
// Replay, Undo and Details), and the end of a game follows when a side has
// reached the goal. The next round or game is dealt from here.

#include <QString>
#include <functional>

// The argument is always false; it shows only in an error report.
void EndRound(bool quiet);
// Deals the round again with the same stock.
void ReplayRound();

// The end-of-round box's choices.
enum EndRoundChoice { kEndRoundOk = 1, kEndRoundReplay = 2, kEndRoundUndo = 3, kEndRoundDetails = 4 };

// Headless runs answer the end-of-round box themselves: the responder gets
// the box's caption and standing text and returns the button pressed (Replay
// is asked to confirm through the message box as usual). An empty function
// restores the real box.
using EndRoundResponder = std::function<int(const QString& caption, const QString& standing)>;
void SetEndRoundResponder(EndRoundResponder responder);

// The end-of-round box in its review form, beside the player's own discards
// laid face up over his crib, until the player goes on. A headless run's
// responder is asked instead, with the box's caption and text.
void ShowDiscardsReview();

// Where a side's front peg belongs: its score with the round's points, once
// (while the end-of-round box is up they are in the score already).
int PegTarget(bool playerSide);

// The skunk counters by a game's margin on the front pegs: 61 or more a
// double skunk, 31 to 60 a skunk.
void CountSkunks(bool won, int margin);
// The game's margin has been said: the next wording has none.
void ForgetGameMarginText();

// A seam for the tests of the round's parts (the pegging, the claims, the
// hint): when a watcher is set, EndRound, DoFirstHandPoints and
// DoNextHandPoints first hand it their step ("EndRound(0)",
// "DoFirstHandPoints", "DoNextHandPoints") and return at once when it answers
// true. The game itself never sets one.
using RoundStepWatcher = std::function<bool(const QString& step)>;
void SetRoundStepWatcher(RoundStepWatcher watcher);
bool RoundStepTaken(const QString& step);

// An end-of-round, end-of-game or results window is up (true) or closed.
void NoteResultsWindowOpen(bool open);
