#include "scoring/scoring_state.h"

ScoringState Scoring;
void ResetScoringState() { Scoring = ScoringState{}; }

void ProcessGoButton() {}
void ShowWizard() {}
