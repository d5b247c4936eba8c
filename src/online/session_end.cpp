#include "online/session_end.h"

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "foundation/app/pointers.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "online/forum_client.h"
#include "online/online_state.h"
#include "online/peer_socket.h"
#include "online/session_hooks.h"
#include "online/session_view.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"

namespace {

// The rest of a move under way runs without pauses, animation or a slow deal.
void HurryTheMove() { Options.QuickDisplay = Options.NoAnimation = Options.QuickDeal = -1; }

// The table and the online buttons after the session.
void ShowOffline() {
  OnlineSession().RefreshOnlineButtons();
  SetPlayStatus(Game.PlayStatus);
  SetMousePointer(kPointerNormal);
}

}  // namespace

void IPLinkPrepareDrop(bool showMessage) {
  TrapVoid(Loc("Commcode:IPLinkPrepareDrop", showMessage), [&] {
    if (PeerSocketStateNow() != kSocketConnected) Game.MustWait = false;
    TheSessionView().SpeakOut(0, "Disconnecting");
    if (Game.MustWait && Game.PlayStatus != kStatusOpponentActs) {
      HurryTheMove();
      Online.DropPending = 1;
      Online.DropMessage = showMessage;
      return;
    }
    if (Online.OnlineGame) {
      IPSend("EX", "OK");
      Online.DropReason = 1;
    }
    Online.LinkLost = true;
    Online.DropPending = 0;
    IPLinkDisconnect(showMessage);
    OnlineSession().CloseOnlineWindow();
  });
}

void IPLinkDroppedByThem(const QString& code) {
  TrapVoid(Loc("Commcode:IPLinkDroppedByThem", code), [&] {
    Online.LinkLost = true;
    Online.AwaitingReply = false;
    App.ForcePointer = true;
    SetMousePointer(kPointerNormal);
    if (code == "WG") {
      // No other game of the suite is known here: every mismatch reads alike.
      TheSessionView().SpeakOut(0, "Wrong game.");
      ShowMessage("The host is not waiting for a Duravozo player.\r\n\r\nYou are not online.", 2, "OK", "", "", "", 1,
                  "Duravozo - Game Mismatch");
    } else if (code == "DE") {
      TheSessionView().SpeakOut(0, "Your opponent has declined.");
      ShowMessage("The host party has declined.\r\n\r\nYou are not online.", 2, "OK", "", "", "", 1,
                  "Duravozo - Offline");
    } else if (!Online.LinkLossAnnounced) {
      TheSessionView().SpeakOut(0, "Your opponent has disconnected.");
      ShowMessage("Your opponent has disconnected.\r\n\r\nYou are no longer online.", 2, "OK", "", "", "", 1,
                  "Duravozo - Offline");
      Online.LinkLossAnnounced = true;
    }
    if (Game.MustWait) {
      HurryTheMove();
      Online.DropPending = 2;
    } else {
      IPLinkDisconnect(false);
    }
  });
}

void IPLinkDisconnect(bool showMessageIn) {
  bool showMessage = showMessageIn;
  TrapVoid(Loc("Commcode:IPLinkDisconnect", showMessageIn), [&] {
    const bool hadGame = Online.OnlineGame;
    OnlineSession().CloseOnlineWindow();
    IPClose();
    GoDoEvents();
    if (!Forum.OwnHostEntry.isEmpty() && (Online.ForumOpen || !IsFtpForum())) {
      FTPRemoveHost(Forum.OwnHostEntry);
      GoDoEvents();
    }
    GoDoEvents();
    Online.OnlineRole = -998;
    OnlineSession().ClearChat();
    if (Records.PlayerName != kFinishingName) {
      if (hadGame) {
        Online.OnlineGame = false;
        OnlineSession().RestoreOfflineGame();
        showMessage = false;
        ShowOffline();
      } else if (Online.HostWaiting) {
        OnlineSession().StopHostWaiting();
        Online.HostWaiting = false;
        ShowOffline();
      }
    }
    FTPClose();
    IPReset();
    Online.HostWaiting = false;
    if (showMessage) ShowMessage("You are no longer online.", 2, "OK", "", "", "", 1, "Duravozo - Offline");
  });
}

void PeerProtocolError(const QString& why) {
  TrapVoid(Loc("Commcode:PeerProtocolError", why), [&] {
    if (Online.LinkLost) return;
    Online.PartialMessage.clear();
    Online.PartialPending = false;
    Online.PeerAction.clear();
    // The peer is told that this side leaves, without waiting for an answer.
    if (PeerSocketStateNow() == kSocketConnected) {
      int digit = Online.SentSeq;
      if (Online.ProtocolLevel >= 2) digit = IPNextPacketSeq(digit);
      PeerSocketNow().Write(FrameMessage("EX", digit, "OK"));
    }
    Online.LinkLost = true;
    Online.LinkLossAnnounced = true;
    ShowMessage(
        "Your opponent's program sent " + why + ", which this game cannot accept.\r\n\r\nYou are no longer online.", 2,
        "OK", "", "", "", 1, "Duravozo - Offline");
    if (Game.MustWait) {
      HurryTheMove();
      Online.DropPending = 2;
    } else {
      IPLinkDisconnect(false);
    }
  });
}
