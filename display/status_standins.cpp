// STAND-IN: see status_standins.h.
#include "display/status_standins.h"

#include "scoring/scoring_state.h"
#include "settings/preferences_io.h"

void ClickmenuAssist() {}
void ClickmenuHint() {}
void ClickOnlineChat() {}
void ClickOnlineDisconnect() {}
void EnactAutoPlay(bool on) {
  if (on) return;
  Scoring.AutoPlayActive = false;
  // The run has ended: the drawing preferences its stop forced on go back.
  ReleaseAutoPlayOverrides();
}
void ShowReturnToTurn() {}
