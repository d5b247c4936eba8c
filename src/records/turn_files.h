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
// The turn a save at this moment is filed under: TurnNumber, but the
// player's hand is turn 0 under ShowFirst (the show then comes first).
TurnNumberCode SavedTurnNow();
// The spoken name of a saved turn ("Crib Discard", "Card Play 3" …).
QString DescribeTurnNumber(int turn);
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
