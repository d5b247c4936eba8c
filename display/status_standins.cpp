// STAND-IN: see status_standins.h.
#include "display/status_standins.h"

#include "scoring/scoring_state.h"

void ClickmenuAssist() {}
void ClickmenuHint() {}
void ClickOnlineChat() {}
void ClickOnlineDisconnect() {}
void EnactAutoPlay(bool on) {
  if (!on) Scoring.AutoPlayActive = false;
}
void ShowReturnToTurn() {}
