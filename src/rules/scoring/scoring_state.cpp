/*
 * Defines the shared scoring state, its whole or partial clearing, and the skill names.
 */
#include "rules/scoring/scoring_state.h"

ScoringState Scoring;
// Brings back the non-zero defaults too, such as PairButtonType -998.
void ResetScoringState() { Scoring = ScoringState{}; }

QString SkillName(int skill) {
  static const char* const kNames[] = {"Carefree", "Novice", "Standard", "Expert", "Champion", "Master"};
  return skill >= 0 && skill <= 5 ? QString(kNames[skill]) : QString();
}

void ClearCribHilites() {
  for (bool& mark : Scoring.CribHilites) mark = false;
  Scoring.CribHiliteCount = 0;
}

void ClearPileHilites() {
  // Pile positions start at 1, so slot 0 is left alone.
  for (int k = 1; k <= 11; ++k) Scoring.DiscardHilites[k] = false;
  Scoring.DiscardHiliteCount = 0;
}

