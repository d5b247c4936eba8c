#pragma once
// The player's scoreboard file "<name>.cbs": one line per completed game, a
// separator line, then one line per finished round of the game in progress.
// While the program runs the completed games live in the session's game
// record file "Duravozo.tmp" and the rounds in the round table; both are
// rebuilt from the scoreboard when a player is loaded and written back to it
// when the scoreboard is saved.
//
// Every line is eight whole numbers separated by commas and ends in CR LF.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <cstdint>

#include "rules/engine/record_keeper.h"

// One completed game, as the scoreboard and the game record file hold it.
struct GameRecord {
  std::int16_t StockSize = 52;
  double Seed = -1;  // the seed of the game's deals, -1 none
  std::int16_t Skill = 0;
  std::int32_t Date = 0;  // DateCode of the day the game ended
  std::int16_t PlayerScore = 0;
  std::int16_t OpponentScore = 0;
  std::int16_t PlayerBackPeg = 0;
  std::int16_t OpponentBackPeg = 0;
};
// The record's line, CR LF included.
QByteArray GameRecordLine(const GameRecord& game);
class ValueStream;
// Reads one record of the game layout, with the widths of its values (the
// date in 32 bits, so that a game recorded after 2083 still reads).
GameRecord ReadGameRecord(ValueStream& in);

// Makes the current player's records the session's records, creating an
// empty scoreboard for a new player, and remembers the player as the last.
void LoadPlayerScoreboard();
// Creates or overwrites the scoreboard of that name with the separator alone.
void NewScoreboard(const QString& name);
// Rebuilds the game record file, the round table and the counters from the
// scoreboard (mode 4 its offline copy). The caller has just reset the
// records (ResetScoreboard). A file that cannot be read asks whether to
// reset it; an explicit "Yes" resets it, anything else ends the session
// without touching the file.
void ReadScoreboard(int mode);
// Checks a scoreboard's bytes as ReadScoreboard does, touching nothing of the
// session: the rounds of the game in progress, or -1 for a corrupt file.
int CheckScoreboardBytes(const QByteArray& bytes);
// The completed games of a scoreboard file, or -1 when it cannot be read.
int ScoreboardGameCount(const QString& path);
// Writes the session's records: mode 1 the scoreboard, 2 the diagnostic
// file, 4 the offline copy. Nothing is written under the shutdown name or
// an empty name (modes 1 and 4). False when the file could not be written
// (the player has been told; the old file is as it was): the scoreboard on
// disk still lags the session.
bool SaveScoreboard(int mode);
// Starts an empty record set; mode 1 also empties the status bar's counters.
void ResetScoreboard(int mode);
// Empties the round table for a new game.
void ResetRoundScores();
// True when the scoreboard file lags the session.
bool ScoreSaveOutDated();
// Appends one game to the game record file.
void WriteGameRec(int playerScore, int opponentScore);
// Deletes the game record file.
void KillTempFile();

// Days since 1 January 1994 (day 0): today, and any date.
std::int32_t DateCode();
std::int32_t DateCodeOf(const QDate& date);
// The day a date code stands for, as a day number on the scale where
// 30 December 1899 is day 0; and as a date.
std::int32_t DateDecode(std::int32_t code);
QDate DateOfCode(std::int32_t code);
