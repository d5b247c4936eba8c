#include "scoring/scoring_state.h"

#include "app/colours.h"
#include "commands/command_standins.h"

#include <QWidget>

ScoringState Scoring;
void ResetScoringState() { Scoring = ScoringState{}; }

void ProcessGoButton() {}
void ShowWizard() { NotYetAvailable("Explain Options"); }

QString SkillName(int skill) {
  static const char* const kNames[] = {"Carefree", "Novice", "Standard", "Expert", "Champion", "Master"};
  return skill >= 0 && skill <= 5 ? QString(kNames[skill]) : QString();
}

void ClearCribHilites() {
  for (bool& mark : Scoring.CribHilites) mark = false;
  Scoring.CribHiliteCount = 0;
}

void ClickcmdScore(int index) {
  // The focus leaves the clicked button, so that a key press does not click it again.
  if (QWidget* holder = FindSurface("cmdScore6")) holder->setFocus();
  // The declarations of points are made by the claims; the go button only passes.
  if (index == 4) ProcessGoButton();
}
