#pragma once
// The game state of the engine: the round and game the table shows.

struct GameState {
  bool MustWait = false;  // a move, a deal or a show step is under way
  int GameNumber = 1;
  int RoundNumber = 1;
  int RoundPhase = 0;              // 0 deal, 1 discard, 2 play, 3 show
  int ShowingCrib = 0;             // the crib's owner (a side code) while the crib is counted, else 0
  bool ResultsWindowOpen = false;  // an end-of-round or end-of-game window is up
};

extern GameState Game;
void ResetGameState();
