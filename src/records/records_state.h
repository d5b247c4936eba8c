#pragma once
// The player and session data: who plays, the records of the session's games
// and of the rounds of the game in progress, the round's list of scored items
// and its spoken count, and the values the game backup keeps for itself.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

#include "rules/engine/record_keeper.h"
#include "rules/scoring/score_item.h"

// The sizes are the rules' own, since the rules keep the same tables when no records are installed.
inline constexpr int kRoundTableRows = kKeptRoundTableRows;
inline constexpr int kRoundScoreLogItems = kKeptScoreLogItems;  // every item of a round, long shows included

// One row the last full redraw of the scoresheet wrote, top to bottom (the
// round details find the round under a click from these).
struct ScoresheetRow {
  int Code = 0;  // 8 a round, 18 the folded early rounds, 19/20 the totals, 44 the round in progress
  std::int32_t PlayerValue = 0;
  std::int32_t OpponentValue = 0;
  int FirstRound = 0;  // rounds of the round table the row stands for (0 none)
  int LastRound = 0;
  double Top = 0;  // pixels on the panel
  double Bottom = 0;
};

struct RecordsState {
  QString PlayerName = "Player";

  // The finished rounds of the game in progress, rows 1..Game.RoundCount:
  // column 1 the round's skill, 2 its date code, 3 and 4 the player's and the
  // opponent's points, 5 and 6 the back pegs. Row 0 reads as zeros.
  std::int32_t RoundTable[kRoundTableRows + 1][7] = {};
  // A game can in principle outlast the table: a round past the last row is
  // merged into that row, and the row as it stood is kept here so that the
  // round can still be taken back.
  bool RoundTableMerged = false;
  std::int32_t RoundTableMergedRow[7] = {};

  // The opponent's skill at which the round in progress is played; the skill
  // of a game is the highest of its rounds.
  std::int16_t RoundSkill = 0;

  // The session's games: won, lost (ties included), and the skunks among them.
  std::int16_t GamesWon = 0;
  std::int16_t GamesLost = 0;
  std::int16_t SkunksWon = 0;
  std::int16_t SkunksLost = 0;
  std::int16_t DoubleSkunksWon = 0;
  std::int16_t DoubleSkunksLost = 0;
  // No games won or lost, no skunks: a new record of games.
  void ClearGameTallies() { GamesWon = GamesLost = SkunksWon = SkunksLost = DoubleSkunksWon = DoubleSkunksLost = 0; }
  // Game and round records of the scoreboard file as last read or saved.
  std::int16_t GamesOnFile = 0;
  std::int16_t RoundsOnFile = 0;
  // The records were changed in a way the counts cannot show (cleared, the
  // game restarted).
  bool ScoreboardChanged = false;
  // The seed of the game in progress as the scoreboard on disk has it.
  double SeedOnFile = -1;
  // The session's game record file could not be written whole (a full
  // disk): a scoreboard saved from it would lose games, so none is saved
  // until the file is whole again (the next reading of the scoreboard).
  // The system's error number of that write; 0 while the file is whole.
  int GameRecordsIncomplete = 0;

  // Every item pegged in the round in progress, 1..RoundScoreLogCount, with
  // the side and the turn at which it was pegged.
  ScoreItem RoundScoreLog[kRoundScoreLogItems + 1] = {};
  std::int16_t RoundScoreLogCount = 0;

  // The spoken count of the pegging in progress, and what the previous
  // phrase was, so that the next one can join it ("and another pair ...").
  QString SpokenCountText;
  std::int16_t SpokenFifteenCount = 0;
  std::int16_t SpokenLastSide = 999;
  std::int16_t SpokenLastTurn = 999;
  std::int16_t SpokenLastType = 999;
  std::int16_t SpokenLastPairRank = 999;

  // The turn whose turn file the next turn-file read restores.
  std::int16_t ReturnTurn = 0;
  // The game as it stood when the player was last about to act (the start of
  // the turn in progress), as its backup file holds it, with the player, the
  // game and the round it belongs to; empty when none belongs to the round.
  struct KeptTurn {
    QString player;
    std::int16_t game = 0, round = 0;
    QByteArray text;
  } TurnStart;
  // A text the game backup carries for itself; written back as it was read.
  QString BackupSpareText;

  int ScoreboardMode = 1;  // 1 the session's games, 2 the rounds of the game in progress
  int RestartMode = 1;     // Return To Turn offers 1 the turns of this round, 2 its rounds
  int SwitchFormMode = 0;  // the player window's task (5: the opponent's skill)
  // The player window's outcome: closed without a choice, and the slot chosen.
  bool SwitchCancelled = false;
  int SelectedPlayerIndex = 0;

  std::vector<ScoresheetRow> ScoresheetRows;
};

extern RecordsState Records;
// Puts every value back to its start and lets go of the stand-alone
// scoresheet and banner surfaces (tests).
void ResetRecordsState();

