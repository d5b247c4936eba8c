#pragma once
// The league table and the hall of fame, computed afresh from every
// player's scoreboard file. A file's game lines come in one of three
// layouts, told by the number of commas in its first line (1: two values a
// game, 3: four values, anything else: the eight values of a game record);
// they end at the separator line.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>
#include <vector>

// The final scores (player, opponent) of the completed games of one
// scoreboard file, in file order. A failure (Type mismatch, Overflow, Input
// past end of file) when a value is not a number or a game line is short.
std::vector<std::pair<int, int>> ReadCompletedGames(const QString& path);

struct LeagueRow {
  int Place = 0;
  int FileNumber = 0;  // the file's place in the name-ordered list, from 1
  QString Name;
  int Won = 0;
  int Lost = 0;  // lost and tied
  // Totals of up to a file's worth of games, so wider than a game's points.
  std::int64_t For = 0;
  std::int64_t Against = 0;
  int Average = 0;  // points for per game, halves to the even number
};
// The players of the first twelve scoreboard files, best average first;
// equal averages by the text of their file number, greatest first. A file
// that cannot be read ends the table there (the rows so far are kept) and
// is reported.
std::vector<LeagueRow> ComputeLeague();
// The table's rows, ranked, from rows in file order.
std::vector<LeagueRow> RankLeague(std::vector<LeagueRow> rows);
// The current player's place; 0 when not in the table (exact name).
int LeagueRankOf(const std::vector<LeagueRow>& rows, const QString& player);

// The hall of fame's text; empty when no completed game was found in any
// file. False (and a report) when a file could not be read.
bool HallOfFameText(QString* text);
// Shows the hall of fame in a message box, or says that there is none.
void ShowHOF();
