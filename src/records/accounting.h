#pragma once
// The round and game accounting: every finished round becomes a row of the
// round table, every finished game a line of the session's game record file,
// and a round taken back from the end-of-round box leaves the table again.

#include <cstdint>

// Records a finished round with the points each side scored in it.
void AddRoundToScoreboard(int playerPoints, int opponentPoints);
// Takes back the round just recorded; the back pegs return to the deal's.
void SubtractRoundFromScoreboard(int playerPoints, int opponentPoints);
// Records a finished game at the highest skill of its rounds.
void AddGameToScoreboard(int gameNumber, int playerScore, int opponentScore);
// The seed and the stock size of the session's last completed game; 0 when
// there is none.
double GetPreviousSeed();
std::int16_t GetPreviousPack();
// Hooks of the status bar's game counters.
void ResetGameTotals();
void ShowGameCounters();
