#pragma once
// The player and session data.

#include "scoring/score_item.h"

#include <QString>
#include <cstdint>

inline constexpr int kRoundTableRows = 80;
inline constexpr int kRoundScoreLogItems = 100;

struct RecordsState {
  QString PlayerName = "Player";

  // The finished rounds of the game in progress, rows 1..RoundCount: column 1
  // the round's skill, 2 its date code, 3 and 4 the player's and the
  // opponent's points, 5 and 6 the back pegs. Row 0 reads as zeros.
  std::int32_t RoundTable[kRoundTableRows + 1][7] = {};

  // Every item pegged in the round in progress, 1..RoundScoreLogCount, with
  // the side and the turn at which it was pegged.
  ScoreItem RoundScoreLog[kRoundScoreLogItems + 1] = {};
  std::int16_t RoundScoreLogCount = 0;
  int ScoreboardMode = 1;  // 1 the session's games, 2 the rounds of the game in progress
};

extern RecordsState Records;
void ResetRecordsState();

// Shows the scoreboard window modally.
void ShowScoreboard();
