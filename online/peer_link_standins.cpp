// STAND-IN: see peer_link_standins.h.
#include "online/peer_link_standins.h"

#include "engine/game_state.h"
#include "online/online_state.h"

void TransmitPlayerActions() {
  if (Online.OnlineAction.isEmpty()) return;
  QString data;
  if (Online.OnlineAction == "EC") {
    // Cards start at slot 1, and 12 is the last slot of the array. Codes 121 and 342 are sent as
    // "121,342".
    for (int n = 1; n <= Online.OnlineActionCount && n <= 12; ++n)
      data += QString::number(Online.OnlineActionCards[n]) + (n < Online.OnlineActionCount ? "," : "");
  } else if (Online.OnlineAction == "PC") {
    data = QString::number(Online.OnlineActionCards[1]);
  }
  IPSend(Online.OnlineAction, data);
  // With the action cleared, a second call returns at once and sends nothing twice.
  Online.OnlineAction.clear();
  Game.OnlineActionPending = false;
}

void IPSendMCA(const QString& waiting) { IPSend("MA", waiting); }
