#pragma once
// The player and session data.

#include <QString>

struct RecordsState {
  QString PlayerName = "Player";
  int ScoreboardMode = 1;  // 1 the session's games, 2 the rounds of the game in progress
};

extern RecordsState Records;
void ResetRecordsState();

// Shows the scoreboard window modally.
void ShowScoreboard();
