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
  bool ClaimingMuggins = false;  // a muggins claim or check is under way
  int ClaimRepeats = 0;          // combinations of the last claim that were already scored
  bool SequenceOverlap = false;  // the claimed sequence only overlaps one already scored
};

extern ScoringState Scoring;
void ResetScoringState();

// The player's go: passes in the play, ends the count in the show.
void ProcessGoButton();
// Explains, through the message box, what the player is to do now.
void ShowWizard();
