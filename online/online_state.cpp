#include "online/online_state.h"

OnlineState Online;
void ResetOnlineState() { Online = OnlineState{}; }

void IPSend(const QString& code, const QString& data) {
  if (!Online.LinkOpen) return;
  Online.LastSent = code + "=" + data;
}

void IPLinkDisconnect(bool) {
  Online.LinkOpen = false;
  Online.OnlineGame = false;
  Online.DropPending = 0;
  Online.LinkLost = false;
}

void ShowPrefNeg() {}
