// STAND-INS: see online_standins.h.
#include "online/online_standins.h"

#include "scoring/scoring_state.h"

QStringList OnlineSendCalls;
QString OnlineAction;
void ResetOnlineStandins() {
  OnlineSendCalls.clear();
  OnlineAction.clear();
}

void TransmitPlayerActions() { OnlineSendCalls << OnlineAction; }
void TransmitMugginsData() {
  // The flag is cleared before "MU" is noted, so a second call adds nothing until MugginsToSend is
  // set again.
  if (!Scoring.MugginsToSend) return;
  Scoring.MugginsToSend = false;
  OnlineSendCalls << "MU";
}
