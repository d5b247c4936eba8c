// STAND-IN: see status_standins.h.
#include "display/status_standins.h"

#include "commands/command_standins.h"
#include "scoring/scoring_state.h"

void ProcessMugsButton(int) {}
void ClickStatusButton4() {}
void ClickStatusButton5() {}
void ClickStatusButton6() {}
void ClickStatusButton7() {}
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
void ClearDeclares() { Scoring.PegTotalSet = Scoring.PegPairSet = Scoring.PegSeqSet = false; }
void ShowReturnToTurn() { NotYetAvailable("The Return To Turn window"); }
