#pragma once
// The online state: the peer link and a drop of it deferred while busy.

#include <QString>

struct OnlineState {
  bool OnlineGame = false;
  bool HostWaiting = false;
  bool LinkLost = false;
  int DropPending = 0;       // 0 none, 1 asked for by this side, 2 after the link was lost
  bool DropMessage = false;  // tell "You are no longer online." when the drop is carried out
  bool LinkOpen = false;
  bool ForumOpen = false;       // the forum link is up
  bool MoothallRunning = false; // the forum server program runs
  QString LastSent;          // the last message handed to the link
  int DropReason = -998;     // 2 the link was found lost, 1 this side dropped it, -998 handled or none
  bool EventCatcherOn = false;  // the online event timer runs
};

extern OnlineState Online;
void ResetOnlineState();

// Sends one message to the peer; nothing when no link is open.
void IPSend(const QString& code, const QString& data);
// Drops the peer link; resets the pending drop and the lost mark.
void IPLinkDisconnect(bool showMessage);
// Shows the window in which the partners agree on the rules, modally.
void ShowPrefNeg();
