// STAND-IN: see status_standins.h.
#include "display/status_standins.h"

#include "commands/command_standins.h"
#include "scoring/scoring_state.h"

void ClickOnlineChat() {}
void ClickOnlineDisconnect() {}
void EnactAutoPlay(bool on) {
  if (on) {
    NotYetAvailable(Scoring.TutorialMode ? "The tutorial" : Scoring.AutoPlayMode ? "AutoPlay" : "AutoStep");
    Scoring.AutoPlayMode = Scoring.TutorialMode = false;
    return;
  }
  Scoring.AutoPlayActive = false;
}
void ShowReturnToTurn() { NotYetAvailable("The Return To Turn window"); }
