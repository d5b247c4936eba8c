// STAND-IN: see status_standins.h.
#include "display/status_standins.h"

#include "commands/command_standins.h"
#include "scoring/scoring_state.h"
#include "settings/preferences_io.h"

void ClickOnlineChat() {}
void ClickOnlineDisconnect() {}
void EnactAutoPlay(bool on) {
  if (on) {
    NotYetAvailable(Scoring.TutorialMode ? "The tutorial" : Scoring.AutoPlayMode ? "AutoPlay" : "AutoStep");
    Scoring.AutoPlayMode = Scoring.TutorialMode = false;
    return;
  }
  Scoring.AutoPlayActive = false;
  // The run has ended: the drawing preferences its stop forced on go back.
  ReleaseAutoPlayOverrides();
}
void ShowReturnToTurn() { NotYetAvailable("The Return To Turn window"); }
