#pragma once
// The rules' side of the saved games: the markers of the turns saved, and a
// saved game (the game backup or a turn file) put back on the table: the
// records read the file into a copy of the round's records and the rules
// take it over whole, then count what is live on the table.

#include "rules/engine/game_state.h"
#include "rules/scoring/scoring_state.h"

// The game read from a saved file becomes the game in progress. Without turn
// files there is no turn to go back to; an odd count of cards on the pile
// leaves the player to act; no deal is out on the table until it is drawn.
void TakeOverSavedGame(const GameState& saved, const ScoringState& savedScoring, bool turnsKept);
// The cards still live in each hand of the game taken over; from a turn file
// the opponent's move is made again by the engine, not awaited.
void CountLiveCardsOfSavedGame(bool fromTurnFile);

// Applies the turn-saving rule for a save at turn: moves the markers and
// returns true when the turn file is to be written.
bool TakeTurnSave(TurnNumberCode turn);
// The markers put back as they were before a turn file that could not be written.
void PutBackTurnMarkers(TurnNumberCode turnSaved, TurnNumberCode previousTurnSaved);

// The scoreboard's rounds and games as the records read them back, reset them
// or take them back. The rows of the round table are the records'; the rules
// count them (RoundCount) and keep the game's numbers, scores and pegs.
// No round of the game is in the round table.
void ForgetRecordedRounds();
// The round just ended has a new row in the round table.
void NoteRoundRecorded();
// The last row of the round table is taken back.
void ForgetLastRecordedRound();
// The back pegs, at the deal and now, where the round table says the round began.
void BackPegsFromRecord(int playerPeg, int opponentPeg);
// A scoreboard read with gamesOnFile games on it: the game in progress is
// numbered after them and starts with starter.
void ContinueAfterGamesOnFile(int gamesOnFile, SideCode starter);
// A round of the game in progress read back from the scoreboard: its seed,
// its points added to the scores and the back pegs where the next one began.
void ReplayRoundOnFile(double seed, int playerPoints, int opponentPoints, int playerPegAtDeal, int opponentPegAtDeal);
// The rounds of the game won and lost.
void NoteRoundsWonAndLost(int won, int lost);
// A fresh scoreboard: the first game, and its first round with no turn saved.
void NumberFirstGame();
void NumberFirstRound();
// No round recorded, no points in the round or the game, the pegs of the
// deal in the start holes, the points goal of the rules in force.
void StartScoresAfresh();
// The game goes back to the start of round (1..): the rounds after it no
// longer count as won or lost, the scores and pegs are the round table's
// totals before it, and the game is not over.
void RewindToRound(int round);
