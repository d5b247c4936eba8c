#include "online/session_end.h"

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "foundation/app/pointers.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/preferences_io.h"
#include "online/forum_client.h"
#include "online/main_loop_steps.h"
#include "online/online_state.h"
#include "online/peer_events.h"
#include "online/peer_link.h"
#include "online/peer_socket.h"
#include "online/session_hooks.h"
#include "online/session_view.h"
#include "records/records_state.h"
#include "rules/engine/busy_flags.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/peer_messages.h"
#include "rules/engine/turn_guard.h"

namespace {

// The rest of a move under way runs without pauses, animation or a slow deal.
// The hurry is the session's, not the player's: the player's own values come
// back when the session has been torn down, however and whenever it ended,
// and a save meanwhile stores them.
void HurryTheMove() { HoldSessionEndOverrides(); }

// While the end of a session is told, its box is the one box that may show.
bool tellingEnd = false;

// The tear-down of an ended session waits for the main event loop (a
// second request finds it done).
void ArmFinish() {
  RunAtMainLoop([] { FinishEndedSession(); });
}

const char* const kDisconnectedText = "Your opponent has disconnected.\r\n\r\nYou are no longer online.";
const char* const kDisconnectedSpeech = "Your opponent has disconnected.";

// Tells the player why the session ended: its words, then the box.
void TellLinkEnd(const QString& text, const QString& speech, const QString& title) {
  if (!speech.isEmpty()) TheSessionView().SpeakOut(0, speech);
  struct Telling {
    Telling() { tellingEnd = true; }
    ~Telling() { tellingEnd = false; }
  } telling;
  ShowMessage(text, 2, "OK", "", "", "", 1, title);
}

// A session with a game is only marked ended here, wherever its end is
// found. Without a game, it ends at once when nothing is under way; an end
// found inside a wait is left to the waiting points (the online waits, the
// end of the move, the idle window).
void EndLinkNowOrLater() {
  if (Online.OnlineGame) {
    MarkSessionEnded(false);
    return;
  }
  if (Game.MustWait || App.InDoEvents) {
    if (Game.MustWait) HurryTheMove();
    Online.DropPending = 2;
    // Should no waiting point come first, it is carried out once control is
    // back at the top, where nothing is under way.
    RunAtMainLoop([] {
      if (Online.DropPending == 2) ClearMustWait();
    });
    return;
  }
  IPLinkDisconnect(false);
}

// The table and the online buttons after the session.
void ShowOffline() {
  OnlineSession().RefreshOnlineButtons();
  SetPlayStatus(Game.PlayStatus);
  SetMousePointer(kPointerNormal);
}

}  // namespace

void IPLinkPrepareDrop(bool showMessage) {
  TrapVoid(Loc("Commcode:IPLinkPrepareDrop", showMessage), [&] {
    if (PeerSocketStateNow() != kSocketConnected) NoteStepUnderWay(false);
    TheSessionView().SpeakOut(0, "Disconnecting");
    if (Game.MustWait && Game.PlayStatus != kStatusOpponentActs) {
      HurryTheMove();
      Online.DropPending = 1;
      Online.DropMessage = showMessage;
      return;
    }
    if (Online.OnlineGame) {
      // Marked before the send: the peer's answer to it (its close) may come
      // while it is sent, and is no departure of the peer's.
      Online.DropReason = 1;
      IPSend(kMsgLeaving.code, "OK");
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
    if (code == kMsgWrongGame.code) {
      // No other game of the suite is known here: every mismatch reads alike.
      IPLinkEnded("The host is not waiting for a Duravozo player.\r\n\r\nYou are not online.", "Wrong game.", false,
                  "Duravozo - Game Mismatch");
    } else if (code == kMsgHostDeclines.code) {
      IPLinkEnded("The host party has declined.\r\n\r\nYou are not online.", "Your opponent has declined.", false);
    } else if (Online.DropReason == 1) {
      // This side is leaving: the peer's going is its answer, not news.
      EndLinkNowOrLater();
    } else {
      IPLinkEnded(kDisconnectedText, kDisconnectedSpeech, true);
    }
  });
}

namespace {

// The whole tear-down: socket, forum entry and chat closed, every flag of the
// session cleared, and the offline game put back before anything can pump an
// event, so that no handler ever finds the online game on an offline table.
void TearDownSession(bool showMessageIn) {
  bool showMessage = showMessageIn;
  const bool hadGame = Online.OnlineGame;
  const bool hostWaiting = Online.HostWaiting;
  const bool restore = Records.PlayerName != kFinishingName;
  OnlineSession().CloseOnlineWindow();
  StopOnlineAutoPilot();
  IPReset();  // closes the socket and clears the session's flags, OnlineGame too
  Online.SessionEnding = false;
  Online.HostWaiting = false;
  if (restore) {
    if (hadGame) {
      // A game given back tells of the end in its own words; a table that
      // had no game (or a guest that leaves before the host's first deal,
      // with nothing set aside) still hears that the player is offline.
      if (OnlineSession().RestoreOfflineGame()) showMessage = false;
      ShowOffline();
    } else if (hostWaiting) {
      OnlineSession().StopHostWaiting();
      ShowOffline();
    }
  }
  // After the put-back, which gives back the options it kept aside: the
  // player's drawing preferences are the ones the session found.
  ReleaseSessionEndOverrides();
  OnlineSession().OnlineMenusEnable(true);
  GoDoEvents();
  if (!Forum.OwnHostEntry.isEmpty() && (Online.ForumOpen || !IsFtpForum())) {
    FTPRemoveHost(Forum.OwnHostEntry);
    GoDoEvents();
  }
  GoDoEvents();
  Online.OnlineRole = -998;
  OnlineSession().ClearChat();
  FTPClose();
  IPReset();
  Online.HostWaiting = false;
  if (showMessage) ShowMessage("You are no longer online.", 2, "OK", "", "", "", 1, "Duravozo - Offline");
}

}  // namespace

void IPLinkDisconnect(bool showMessage) {
  TrapVoid(Loc("Commcode:IPLinkDisconnect", showMessage), [&] {
    // A session's game is never replaced by code of the game: whatever
    // called this may still be in the middle of a step of the round, and
    // expects the game it was playing when it goes on. The put-back comes
    // from the event loop itself (FinishEndedSession).
    if (Online.OnlineGame && Records.PlayerName != kFinishingName) {
      MarkSessionEnded(showMessage);
      return;
    }
    TearDownSession(showMessage);
  });
}

void MarkSessionEnded(bool showMessage) {
  TrapVoid(Loc("Commcode:MarkSessionEnded", showMessage), [&] {
    if (showMessage) Online.DropMessage = true;
    Online.DropPending = 0;
    Online.AwaitingReply = false;
    if (!Online.SessionEnding) {
      Online.SessionEnding = true;
      // Marked before the socket closes: its close is no news of the peer's.
      Online.LinkLost = true;
      HurryTheMove();
      // Nothing more of the peer's is read or acted on, and nothing is sent.
      PeerSocketNow().Close();
      Online.PartialMessage.clear();
      Online.PartialPending = false;
      Online.WaitingMessages.clear();
      Online.PeerAction.clear();
      StopOnlineAutoPilot();
      // Every step of the round that looks at its turn guard stops.
      NoteTableChanged();
    }
    ArmFinish();
  });
}

void FinishEndedSession() {
  TrapVoid(Loc("Commcode:FinishEndedSession"), [] {
    if (!Online.SessionEnding) return;
    const bool showMessage = Online.DropMessage;
    TearDownSession(showMessage);
    // Nothing is under way at the main event loop: whatever step of the
    // round the end cut short (the first deal, made inside the handshake,
    // has no caller that would end its busy state) leaves the offline game
    // ready for the player's commands.
    ClearMustWait();
  });
}

bool BoxOfEndedSession() { return Online.SessionEnding && !tellingEnd; }

void FinishSessionForExit() {
  TrapVoid(Loc("Commcode:FinishSessionForExit"), [] {
    // A leave that waited for the move under way is carried out now.
    if (Online.DropPending == 1) {
      Online.DropReason = 1;
      if (Online.OnlineGame && !Online.LinkLost) IPSend(kMsgLeaving.code, "OK");
      Online.LinkLost = true;
    }
    if (!Online.SessionEnding && Online.DropPending == 0) return;
    Online.DropPending = 0;
    TearDownSession(false);
  });
}

void PeerProtocolError(const QString& why) {
  TrapVoid(Loc("Commcode:PeerProtocolError", why), [&] {
    // A session that has ended has no peer left to fault.
    if (Online.LinkLost || Online.OnlineRole == 0) return;
    Online.PartialMessage.clear();
    Online.PartialPending = false;
    Online.WaitingMessages.clear();
    Online.PeerAction.clear();
    // The peer is told that this side leaves, without waiting for an answer.
    if (PeerSocketStateNow() == kSocketConnected) {
      int digit = Online.SentSeq;
      if (Online.ProtocolLevel >= 2) digit = IPNextPacketSeq(digit);
      PeerSocketNow().Write(FrameMessage(kMsgLeaving.code, digit, "OK"));
    }
    const QString text = "Your opponent's program sent " + why + ", which this game cannot accept.";
    if (Online.OnlineRole == 1 && !Online.OnlineGame) {
      TurnGuestAway(text + "\r\n\r\nYou are still connected as a waiting host.");
      return;
    }
    Online.LinkLossAnnounced = false;
    IPLinkEnded(text + "\r\n\r\nYou are no longer online.", "", true);
  });
}

void IPLinkEnded(const QString& text, const QString& speech, bool once, const QString& title) {
  TrapVoid(Loc("Commcode:IPLinkEnded", text), [&] {
    Online.LinkLost = true;
    Online.AwaitingReply = false;
    // The game's round stops here, before anything is told, and the online
    // window goes with the link (a guest's Connect window included, which
    // the link's connection has had no time to take away).
    if (Online.OnlineGame) MarkSessionEnded(false);
    OnlineSession().CloseOnlineWindow();
    const bool tell = !(once && Online.LinkLossAnnounced);
    if (once) Online.LinkLossAnnounced = true;
    if (App.MessageBoxOpen) {
      // The box that is open is answered first: a question about this link
      // has no answer any more, any other box is the player's to close.
      if (tell) {
        Online.PendingNotice = text;
        Online.PendingSpeech = speech;
        Online.PendingTitle = title;
      }
      Online.DropReason = 2;
      if (Online.QuestionOpen) CloseMessageBox();
      return;
    }
    if (tell) TellLinkEnd(text, speech, title);
    EndLinkNowOrLater();
  });
}

void AfterMessageBox() {
  TrapVoid(Loc("Commcode:AfterMessageBox"), [] {
    Online.QuestionOpen = false;
    const bool tearDown = Online.DropReason == 2 && Online.LinkLost;
    QString text = Online.PendingNotice, speech = Online.PendingSpeech, title = Online.PendingTitle;
    Online.PendingNotice.clear();
    Online.PendingSpeech.clear();
    if (tearDown) {
      Online.DropReason = -998;
      // A loss that was found while the box was up (and not told yet).
      if (text.isEmpty() && !Online.LinkLossAnnounced) {
        text = kDisconnectedText;
        speech = kDisconnectedSpeech;
        title = "Duravozo - Offline";
        Online.LinkLossAnnounced = true;
      }
    }
    if (!text.isEmpty()) TellLinkEnd(text, speech, title);
    if (tearDown) EndLinkNowOrLater();
  });
}

const char* const kGuestLeftNotice = "Your guest has left.\r\n\r\nYou are still connected as a waiting host.";

void TurnGuestAway(const QString& notice) {
  TrapVoid(Loc("Commcode:TurnGuestAway"), [&] {
    const bool asked = Online.QuestionOpen && App.MessageBoxOpen;
    if (!Forum.OwnHostEntry.isEmpty()) FTPReInstateHost(Forum.OwnHostEntry);
    IPListenAgain();
    if (!asked) return;
    Online.PendingNotice = notice;
    Online.PendingSpeech.clear();
    Online.PendingTitle = "Waiting As Host";
    CloseMessageBox();
  });
}

int AskAboutLink(const QString& text, const QString& caption1, const QString& caption2, const QString& caption3,
                 const QString& caption4, int defaultButton, const QString& title) {
  const LinkMark mark;
  if (App.MessageBoxOpen) return 0;  // another box is up: no question now
  Online.QuestionOpen = true;
  const int answer = ShowMessage(text, 2, caption1, caption2, caption3, caption4, defaultButton, title);
  Online.QuestionOpen = false;
  return mark.Ended() ? 0 : answer;
}

bool LinkStands(int serial) {
  return serial == Online.LinkSerial && !Online.LinkLost && PeerSocketStateNow() == kSocketConnected;
}

LinkMark::LinkMark() : serial(Online.LinkSerial), stood(LinkStands(Online.LinkSerial)) {}

bool LinkMark::Ended() const { return stood && !LinkStands(serial); }
