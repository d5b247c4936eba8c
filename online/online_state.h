#pragma once
// The online state: the peer link and a drop of it deferred while busy.

#include "scoring/score_item.h"

#include <QString>
#include <cstdint>

inline constexpr int kOnlinePeggingItems = 30;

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

  int OnlineRole = 0;          // 1 host, 2 guest
  int ProtocolLevel = 0;       // the level agreed with the peer
  bool AwaitingReply = false;  // a message waits for the peer's acknowledgement
  int FirstOnlineDeal = 0;     // 1 on the host, 2 on the guest for the first deal of a game
  // The peer's declared items of the present count; item 0 is a header whose
  // NumCards holds the number of items.
  ScoreItem OnlineOppPeggings[kOnlinePeggingItems + 1] = {};
  int DropReason = -998;     // 2 the link was found lost, 1 this side dropped it, -998 handled or none
  bool EventCatcherOn = false;  // the online event timer runs
  QString PeerPlayerName;       // the player name the peer sent when the link was made

  // The peer's moves and the hand-shakes around a deal.
  QString PeerAction;           // the peer's last action message, "" none waiting
  bool PeerWaiting = false;     // the peer waits for an action of this side
  bool PeerDealReady = false;   // the peer's "Dr" has arrived
  bool PeerDealPending = false; // the peer's "Dp" has arrived
  bool InputBusy = false;
  bool OnlineReceiving = false; // the peer's action is being applied
  bool OnlineTransmitting = false;
  bool ChatPending = false;     // the chat window was asked for while busy
  int PeerTurnDepth = 0;        // opponent's turns nested for the peer's muggins calls
  // The player's action for the peer: "EC" with its cards, "PC" with its card, "GO".
  QString OnlineAction;
  CardCode OnlineActionCards[13] = {};
  int OnlineActionCount = 0;
};

extern OnlineState Online;
void ResetOnlineState();

// Sends one message to the peer; nothing when no link is open.
void IPSend(const QString& code, const QString& data);
// Drops the peer link; resets the pending drop and the lost mark.
void IPLinkDisconnect(bool showMessage);

// One step of every online wait: processes pending window events once and
// returns true when the online game is over (a drop pending, the game off,
// the link lost), after ending the busy state.
bool DoIPActionsAndDropPending();
// Processes window events for more than ms milliseconds; mode 0 also ends
// when the online game is over.
void IPWaitAMoment(int mode, int ms);
// Shows the window in which the partners agree on the rules, modally.
void ShowPrefNeg();
// Reads and writes the player's online values in the section of PlayerName.
void OnlineOptionsRead();
void OnlineOptionsSave();
