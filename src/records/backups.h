#pragma once
// The game backup: the whole game in progress written out as one value per
// line and read back into a playable table. One format serves the saved game
// of the player ("<name>.cbk"), the work copies around self-play and online
// sessions, the diagnostic dump and the turn files.

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "rules/engine/game_types.h"

inline constexpr std::int16_t kBackupVersion = 5;
// A backup is about 1,300 lines; a file much larger is not one, and is
// refused before any of it is read.
inline constexpr std::int64_t kBackupSizeLimit = 1024 * 1024;

// The results of ReadBackup.
enum BackupResult : std::int16_t {
  kBackupRestored = 0,
  kBackupWrongVersion = 1,
  kBackupUnreadable = 2,
  kBackupOtherGame = 3,   // other game, round or pack
  kBackupOtherRules = 4,  // other rules, or nothing dealt
  kBackupCannotRead = 5,  // the disk would not give the file's bytes (the start-up's look only)
};

// The rules code kept in every backup: a file made under another points
// goal, deal size or dealt crib card is refused.
std::int16_t BackupIntegCode();
// Writes the backup of a mode: 1 the player's saved game, 2 appended to the
// diagnostic file, 3 the self-play copy, 4 the online session's copy, 5 the
// turn file of this moment (when the turn-saving rule asks for one). False
// when the file could not be written (the failure has been reported).
bool WriteBackup(int mode);
// Reads the backup of a mode (5: the turn file of ReturnTurn) and puts the
// table into the restored phase. Nothing of the game changes unless the
// whole file is read and fits the game: any result but 0 leaves the live
// state as it was.
std::int16_t ReadBackup(int mode);
// Reads the turn file of a turn of the present game and round as ReadBackup
// does, but only one whose game scores are those the scoreboard gives: a
// turn file left by another game of the same number is refused (3).
std::int16_t ReadTurnFileOfThisGame(TurnNumberCode turn);
// The turn a turn file of the present game and round holds, changing
// nothing: the lead of a count when it holds one (as an earlier version kept
// a lead under the number of cards laid), else the turn itself, also when
// it cannot be read.
TurnNumberCode TurnHeldByTurnFile(TurnNumberCode turn);
// What ReadBackup(1) would return for the player's saved game, changing nothing.
std::int16_t CheckSavedGame();
// Why the last read refused a damaged or empty file, said of the file ("is
// damaged: it ends at line 700, before its last value"); "" when the file
// was read, or when its result says all there is.
QString LastBackupRefusal();
// "round <r> of game <g>": the round in progress, as a resume point is told.
QString RoundOfGameText();
// The game as a turn file of this moment holds it, written nowhere.
QByteArray GameBackupText();
