#pragma once
// The game state of the engine: the round and game the table shows.

struct GameState {
  bool MustWait = false;  // a move, a deal or a show step is under way
  int GameNumber = 1;
  int RoundNumber = 1;
};

extern GameState Game;
void ResetGameState();
