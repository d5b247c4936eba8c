#include "online/peer_events.h"

#include <QTimer>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "foundation/app/pointers.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/rule_mask.h"
#include "online/addresses.h"
#include "online/online_state.h"
#include "online/peer_socket.h"
#include "online/session_hooks.h"
#include "online/session_view.h"
#include "platform/core/event_pump.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/peer_messages.h"
#include "rules/scoring/autoplay.h"
#include "rules/scoring/scoring_state.h"

namespace {

QList<CommStackEntry> trace;
constexpr int kTraceEntries = 30;

}  // namespace

void AddToCommStack(const QString& direction, int digit, const QString& code, const QString& data) {
  if (!trace.isEmpty()) {
    CommStackEntry& top = trace.front();
    if (top.Direction == direction && top.Digit == digit && top.Code == code && top.Data == data) {
      ++top.Repeats;
      return;
    }
  }
  trace.prepend({direction, digit, code, data, 0});
  while (trace.size() > kTraceEntries) trace.removeLast();
}

void ClearCommStackCodes() {
  for (CommStackEntry& e : trace) e.Code.clear();
}

const QList<CommStackEntry>& MessageTrace() { return trace; }

void StopOnlineAutoPilot() {
  if (!Scoring.AutopilotOn) return;
  StopAutopilotModes();
}

namespace {

// A guest in the meeting that keeps a waiting host for as long as any wait
// allows without a whole message (it sends nothing, or a message it never
// finishes) is turned away.
void WatchTheMeeting() {
  if (Online.OnlineRole != 1 || Online.OnlineGame || Online.LinkLost) return;
  if (PeerSocketStateNow() != kSocketConnected) return;
  if (Online.GuestSpoke && Online.PartialMessage.isEmpty()) return;
  if (static_cast<std::int32_t>(platform::TickCount() - Online.MeetingClock) < kSilentPeerLimitMs) return;
  TurnGuestAway("Your guest has not answered for a minute.\r\n\r\nYou are still connected as a waiting host.");
}

}  // namespace

void Winsock_Connect() {
  TrapVoid(Loc("Icons:Winsock_Connect"), [] {
    if (PeerSocketStateNow() == kSocketConnected) {
      if (OnlineSession().ReserveChosenHost()) {
        GetIPAddresses();
        Online.OwnIdentity =
            WS_GetLocalHostName() + " (" + Addresses.LocalAddress + ":" + QString::number(Online.ListenPort) + ")";
        Online.OnlinePrefs = OnlinePrefsEncode();
        IPSend(kMsgLevelOffer.code, "4%" + Records.PlayerName + "%");
        IPSend(kMsgRulePrefs.code, "Y" + QString::number(Online.OnlinePrefs));
        OnlineSession().HideOnlineWindow();
      } else {
        ShowMessage("Another guest beat you to it.", 2, "OK", "", "", "", 1, "Host No Longer Available");
        OnlineSession().RelistHosts();
      }
    }
    SetMousePointer(kPointerNormal);
  });
}

void Winsock_Close() {
  TrapVoid(Loc("Icons:Winsock_Close"), [] {
    if (Online.LinkLost) return;
    const int serial = Online.LinkSerial;
    // What arrived before the close is read first: it may be the peer's "EX".
    ProcessHeldInput();
    if (Online.LinkLost || Online.OnlineRole == 0 || Online.LinkSerial != serial) return;
    if (Online.OnlineRole == 1 && !Online.OnlineGame) {
      // A guest that leaves before it was accepted leaves the host waiting.
      TurnGuestAway(kGuestLeftNotice);
      return;
    }
    if (Online.DropReason == 1) Online.LinkLossAnnounced = true;  // this side is leaving
    IPLinkDroppedByThem(kMsgLeaving.code);
  });
}

void Winsock_Error(int number) {
  TrapVoid(Loc("Icons:Winsock_Error", number), [&] {
    if (Online.LinkLost) return;
    if (Online.OnlineRole == 2 && !Online.OnlineGame) {
      if (number == 10061) {
        Online.ConnectRefused = true;
        return;
      }
      ShowMessage("Cannot communicate with specified host.", 2, "OK", "", "", "", 1, "Duravozo - Cannot Connect");
      CloseMessageBox();
      OnlineSession().CloseOnlineWindow();
      IPLinkDisconnect(false);
      return;
    }
    if (Online.OnlineRole == 1 && !Online.OnlineGame) {
      TurnGuestAway("Your guest can no longer be reached.\r\n\r\nYou are still connected as a waiting host.");
      return;
    }
    OnlineSession().CloseOnlineWindow();
    IPLinkEnded("Can no longer communicate with opponent.\r\n\r\nYou are no longer online.", "", true);
  });
}

void Winsock_ConnectionRequest() {
  Online.GuestSpoke = false;
  Online.MeetingClock = platform::TickCount();
}

void EventCatcher_Timer() {
  TrapVoid(Loc("Icons:EventCatcher_Timer"), [] {
    WatchTheMeeting();
    // The session's end found inside a wait that has since returned: the
    // window is idle, nothing of the game waits, and it is carried out now.
    // A wait that never looks at the session's end does not hold it for
    // long either: the round's guards stop what follows it.
    static std::uint32_t pendingSince = 0;
    if (Online.DropPending == 0) {
      pendingSince = 0;
    } else if (pendingSince == 0) {
      pendingSince = platform::TickCount();
    }
    const bool idle = !App.InDoEvents && !Game.MustWait;
    const bool held = pendingSince != 0 && static_cast<std::int32_t>(platform::TickCount() - pendingSince) > 1000;
    if (Online.DropPending != 0 && (idle || held) && !App.MessageBoxOpen) {
      pendingSince = 0;
      ClearMustWait();
      return;
    }
    if (!Online.EventCatcherOn) return;
    if (DoIPActionsAndDropPending()) {
      Online.EventCatcherOn = false;
      Online.DropPending = 2;
      Online.DropReason = 2;
    }
  });
}

bool DoIPActionsAndDropPending() {
  return Trap<bool>(Loc("Commcode:DoIPActionsAndDropPending"), true, []() -> bool {
    if (Online.ChatPending && !Online.OnlineReceiving && !Online.OnlineTransmitting && Online.PeerDealReady &&
        Online.PeerDealPending && !Online.AwaitingReceipt && !Online.EventCatcherOn)
      ClickOnlineChat();
    bool over = false;
    if (Online.DropPending != 0 || !Online.OnlineGame || Online.LinkLost) {
      SetPlayStatus(Game.PlayStatus);
      SetMousePointer(kPointerNormal);
      // A waiting point of the game: a session's end left for it is carried out.
      if (Game.MustWait || Online.DropPending != 0) ClearMustWait();
      over = true;
    }
    GoDoEvents();
    if (!Online.InputBusy && (!Online.PartialMessage.isEmpty() || !Online.WaitingMessages.isEmpty()))
      ProcessHeldInput();
    platform::YieldBriefly();
    return over;
  });
}

void CompleteInputProcessing() {
  TrapVoid(Loc("Commcode:CompleteInputProcessing"), [] {
    Online.InputBusy = false;
    // Messages held back while this one was acted on are read next, once
    // the handler that is running has returned.
    if (!Online.PartialMessage.isEmpty() || !Online.WaitingMessages.isEmpty())
      QTimer::singleShot(0, &PeerSocketNow(), [] {
        if (!Online.InputBusy) ReadHeldInput(false);
      });
  });
}

void ClickOnlineChat() {
  TrapVoid(Loc("Commcode:ClickOnlineChat"), [] {
    if (Online.DropPending != 0 || !Online.OnlineGame || Online.LinkLost) {
      SetPlayStatus(Game.PlayStatus);
      SetMousePointer(kPointerNormal);
      ClearMustWait();
      return;
    }
    if (Online.OnlineTransmitting || Online.OnlineReceiving) {
      Online.ChatPending = true;
      return;
    }
    Online.ChatPending = false;
    OnlineSession().OpenChatWindow();
  });
}

void ClickOnlineDisconnect() {
  TrapVoid(Loc("Commcode:ClickOnlineDisconnect"), [] {
    Online.AwaitingReply = false;
    Online.DropReason = 1;
    IPLinkPrepareDrop(true);
  });
}
