#pragma once
// The state of the self-playing modes, which the waits, the pointer, the
// prompts and the message box consult.

struct ScoringState {
  bool AutoPlayActive = false;   // the computer makes the player's moves
  bool AutoPlayLoop = false;     // the self-playing loop goes on
  bool AutoPlayMode = false;     // AutoPlay (as against AutoStep and the tutorial)
  bool AutoPlayQuickly = false;  // automatic play skips its pauses
  bool TutorialMode = false;
  bool StepRunAhead = false;
  int TutorialUnderbar = 0;
};

extern ScoringState Scoring;
void ResetScoringState();
