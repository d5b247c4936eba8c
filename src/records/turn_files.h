#pragma once
// Turn files: while a round is played against the computer, the whole game is
// saved again each time the player is about to act, one file per turn
// ("<name>~g<game>r<round>t<turn>.cbt" in "Turn Data"), so that the player
// can go back to an earlier turn of the round.

#include <QString>

#include "rules/engine/game_types.h"

// True when turn files are saved: not during automatic play, not online, not
// with the NoTurnSave preference.
bool SavingTurns();
// The player is about to act: the turn file of this moment is written when
// turn files are saved, and the game as it stands is kept in memory as the
// start of the turn in progress (KeepTurnStart).
void NoteTurnStart();
// Keeps the game as it stands as the start of the turn in progress: an end
// of the program that comes in the middle of a step saves this in place of
// a game half-way through the step. Nothing is kept of a game that is not
// the player's own (AutoPlay, the tutorial, online).
void KeepTurnStart();
// The kept start of the turn in progress, when it belongs to the player's
// present game and round; empty otherwise (a round not yet come to the
// player: its deal).
QByteArray TurnStartOfThisRound();
// A deal begins: no turn of it has started yet.
void ForgetTurnStart();
// The turn of the present moment among the kept turns: TurnNumber, but the
// play before its first card is the player's first lead (kTurnFirstLead),
// and a later count before its first card the lead after the cards laid
// (LeadTurnAfter), apart from the turn at which the count before it closed.
TurnNumberCode KeptTurnNow();
// The turn a save at this moment is filed under: KeptTurnNow, but the
// player's hand is turn 0 under ShowFirst (the show then comes first).
TurnNumberCode SavedTurnNow();
// Where a kept turn stands in its round, for telling which of two comes
// first: in the order of the numbers, with the lead after n cards laid
// after the turn of n cards and before that of n + 1.
int TurnPlace(int turn);
// The turn a marker (TurnSaved, PreviousTurnSaved) names: in the play a
// marker is one past its turn; the first lead's is its own number.
int MarkedTurn(int marker);
// True when the turn before the newest one kept lies before the present
// moment, so that there is a turn to go back to.
bool EarlierTurnMarked();
// The spoken name of a saved turn ("Crib Discard", "First Lead", "Card Play 3",
// "Lead After Card Play 3" …).
QString DescribeTurnNumber(int turn);
// The name of the turn the game on the table stands at, as the player is
// told it when it is saved or resumed: that of DescribeTurnNumber, but a
// play turn that holds a count's lead is that lead ("First Lead", "Lead
// After Card Play 6"), as a turn file written by an earlier version holds it
// under the number of cards laid.
QString DescribeTurnOfGame(int turn);
// The turn the end-of-round box's Undo goes back to: the newest turn file of
// the round. In the play TurnSaved is one past the file it marks, so when no
// file of TurnSaved exists the one before it is taken; -99 when neither exists.
TurnNumberCode UndoTurn();
// Deletes the player's turn files that no longer fit the game: all of them
// while no turn is saved, else those of other games or rounds and of later turns.
void CleanupTurnBackups();
// Appends every turn file of the present game and round to the diagnostic file.
void AddTurnFilesToDiag();
// Appends one file under a header line to the diagnostic file.
void AppendToDiagFile(const QString& path, const QString& name);

// The game, round and turn of a turn file's name when it is one of the
// current player's; false for any other name.
bool ParseTurnFileName(const QString& fileName, int* game, int* round, int* turn);
