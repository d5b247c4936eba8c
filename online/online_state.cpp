/*
 * Holds the shared Online state and the waiting steps of online play, which process window events
 * and then test whether the game is over.
 */
#include "online/online_state.h"

#include "app/app_state.h"
#include "app/waits.h"
#include "platform/event_pump.h"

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

bool DoIPActionsAndDropPending() {
  GoDoEvents();
  if (Online.DropPending != 0 || !Online.OnlineGame || Online.LinkLost) {
    ClearMustWait();
    return true;
  }
  return false;
}

void IPWaitAMoment(int mode, int ms) {
  const std::uint32_t start = platform::TickCount();
  // The difference is taken unsigned, so a wrap of the tick count does no harm: from 0xFFFFFFF0 to
  // 0x10 is 32 ms.
  while (static_cast<std::int32_t>(platform::TickCount() - start) <= ms) {
    GoDoEvents();
    if (mode == 0 && (!Online.OnlineGame || Online.LinkLost)) return;
    if (App.ShutdownComplete) return;
    platform::YieldBriefly();
  }
}
void ShowPrefNeg() {}
