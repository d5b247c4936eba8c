/*
 * Keeps the round table and reads back the session's game records. A finished round goes to the
 * row numbered by Game.RoundCount, with skill, date code, points and back pegs in columns 1 to 6;
 * taking it back clears that row and sets the pegs from the row before. AddGameToScoreboard needs
 * the rows still in place to find the game's highest skill.
 */
#include "records/accounting.h"

#include <algorithm>

#include "foundation/app/errors.h"
#include "foundation/app/helpers.h"
#include "records/player_files.h"
#include "records/records_state.h"
#include "records/records_view.h"
#include "records/scoreboard.h"
#include "rules/engine/game_state.h"
#include "rules/engine/saved_games.h"

namespace {

void CheckRoundCount() {
  if (Game.RoundCount < 0 || Game.RoundCount > kRoundTableRows) throw ProgramError(9, "Subscript out of range");
}

// The last record of the game record file; false when it holds none.
bool LastGameRecord(double* seed, std::int16_t* stockSize) {
  // No file yet (no game finished this session) holds no record.
  if (!FileExists(GameRecordPath())) return false;
  ValueStream in(ReadWholeFile(GameRecordPath(), 4 * 1024 * 1024));
  bool any = false;
  while (!in.AtEnd()) {
    *stockSize = in.Int16();
    *seed = in.Seed();
    // These fields are not wanted but must be read to reach the next record. Each record
    // overwrites the one before, so the final one stands.
    in.Int16();
    in.Int32();
    for (int k = 0; k < 4; ++k) in.Int16();
    any = true;
  }
  return any;
}

}  // namespace

void AddRoundToScoreboard(int playerPoints, int opponentPoints) {
  TrapVoid(Loc("Scoring:AddRoundToScoreboard", playerPoints, opponentPoints), [&] {
    CheckRoundCount();
    std::int32_t* row;
    if (Game.RoundCount == kRoundTableRows) {
      // A round past the table's last row joins that row, so the game's
      // totals stay whole; the row as it stood is kept for a take-back.
      row = Records.RoundTable[kRoundTableRows];
      std::copy(row, row + 7, Records.RoundTableMergedRow);
      Records.RoundTableMerged = true;
      // The row keeps the higher skill while the points add up: a row of 10 and 6 joined by a
      // round of 8 and 4 becomes 18 and 10.
      row[1] = std::max<std::int32_t>(row[1], Records.RoundSkill);
      row[3] += playerPoints;
      row[4] += opponentPoints;
    } else {
      Records.RoundTableMerged = false;
      // Comes first, as the row is found through the count it moves on; row 0 must stay zeros for
      // the take-back.
      NoteRoundRecorded();
      row = Records.RoundTable[Game.RoundCount];
      row[1] = Records.RoundSkill;
      row[3] = playerPoints;
      row[4] = opponentPoints;
    }
    row[2] = DateCode();
    row[5] = Game.PlayerBackPeg;
    row[6] = Game.OpponentBackPeg;
    Records.RoundSkill = 0;
  });
}

// The points go only into the error location; what is undone comes from the table. A merged round
// can be taken back once, as only one earlier state of the row is kept.
void SubtractRoundFromScoreboard(int playerPoints, int opponentPoints) {
  TrapVoid(Loc("Scoring:SubtractRoundFromScoreboard", playerPoints, opponentPoints), [&] {
    CheckRoundCount();
    if (Game.RoundCount == 0) return;  // nothing recorded to take back
    if (Records.RoundTableMerged && Game.RoundCount == kRoundTableRows) {
      std::int32_t* row = Records.RoundTable[kRoundTableRows];
      std::copy(Records.RoundTableMergedRow, Records.RoundTableMergedRow + 7, row);
      Records.RoundTableMerged = false;
      BackPegsFromRecord(row[5], row[6]);
    } else {
      // The row is cleared before the count drops, since the count is its index.
      std::fill(Records.RoundTable[Game.RoundCount] + 1, Records.RoundTable[Game.RoundCount] + 7, 0);
      ForgetLastRecordedRound();
      // Row 0 reads as zeros: taking back the first round puts the pegs home.
      BackPegsFromRecord(Records.RoundTable[Game.RoundCount][5], Records.RoundTable[Game.RoundCount][6]);
    }
  });
}

void AddGameToScoreboard(int gameNumber, int playerScore, int opponentScore) {
  TrapVoid(Loc("Scoring:AddGameToScoreboard", gameNumber, playerScore, opponentScore), [&] {
    CheckRoundCount();
    for (int r = 1; r <= Game.RoundCount; ++r)
      if (Records.RoundTable[r][1] > Records.RoundSkill)
        Records.RoundSkill = static_cast<std::int16_t>(Records.RoundTable[r][1]);
    WriteGameRec(playerScore, opponentScore);
  });
}

double GetPreviousSeed() {
  return Trap<double>(Loc("Scoring:GetPreviousSeed"), 0.0, [] {
    double seed = 0;
    std::int16_t pack = 0;
    return LastGameRecord(&seed, &pack) ? seed : 0.0;
  });
}

std::int16_t GetPreviousPack() {
  return Trap<std::int16_t>(Loc("Scoring:GetPreviousPack"), 0, [] {
    double seed = 0;
    std::int16_t pack = 0;
    return LastGameRecord(&seed, &pack) ? pack : std::int16_t{0};
  });
}

// Changes no total: it only has the records view draw the counters' button down.
void ResetGameTotals() {
  TrapVoid(Loc("Scoring:ResetGameTotals"), [] { TheRecordsView().DrawButtonDown(kBarGameCounters); });
}

void ShowGameCounters() {
  TrapVoid(Loc("Scoring:ShowGameCounters"), [] { ResetGameTotals(); });
}
