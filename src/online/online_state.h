#pragma once
// The online state: the peer link and a drop of it deferred while busy.

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

#include "rules/engine/peer_outbox.h"
#include "rules/scoring/score_item.h"

inline constexpr int kOnlinePeggingItems = kPeerPeggingItems;

struct OnlineState {
  bool OnlineGame = false;
  bool HostWaiting = false;
  bool LinkLost = false;         // the link is gone or being dropped: nothing is sent
  int DropPending = 0;           // 0 none, 1 asked for by this side, 2 after the link was lost
  bool DropMessage = false;      // tell "You are no longer online." when the drop is carried out
  // The session's game has ended (either side left, or the link failed):
  // every wait of its round returns at once, nothing more is sent, and the
  // tear-down with the put-back of the offline game waits for the main event
  // loop. The online game stays on the table (OnlineGame still set) until then.
  bool SessionEnding = false;
  bool ForumOpen = false;        // the forum link is up
  bool MoothallRunning = false;  // the forum server program runs

  int OnlineRole = 0;          // 1 host, 2 guest, -998 while a session is torn down
  bool AwaitingReply = false;  // a message waits for the peer's acknowledgement
  int FirstOnlineDeal = 0;     // 1 on the host, 2 on the guest for the first deal of a game
  // The peer's declared items of the present count; item 0 is a header whose
  // NumCards holds the number of items.
  ScoreItem OnlineOppPeggings[kOnlinePeggingItems + 1] = {};
  int DropReason = -998;        // 2 the link was found lost, 1 this side dropped it, -998 handled or none
  bool EventCatcherOn = false;  // a message box is open during an online game: the link is watched
  QString PeerPlayerName;       // the player name the peer sent when the link was made

  // The peer's moves and the hand-shakes around a deal.
  QString PeerAction;            // the peer's last action message, "" none waiting
  QString PeerScores;            // the peer's last score claim
  bool PeerWaiting = false;      // the peer waits for an action of this side
  bool ActionDelivered = false;  // the peer has receipted this side's last action
  bool PeerDealReady = false;    // the peer's "Dr" has arrived
  bool PeerDealPending = false;  // the peer's "Dp" has arrived
  bool InputBusy = false;        // an incoming message is being acted on
  bool OnlineReceiving = false;  // the peer's action is being applied
  bool OnlineTransmitting = false;
  bool ChatPending = false;  // the chat window was asked for while busy
  int PeerTurnDepth = 0;     // opponent's turns nested for the peer's muggins calls
  // The player's action for the peer: "EC" with its cards, "PC" with its card, "GO".
  QString OnlineAction;
  CardCode OnlineActionCards[13] = {};
  int OnlineActionCount = 0;
  QString PeerOutData;  // the action or claim text being built

  // The link's framing and numbering.
  int ProtocolLevel = 0;        // 0..4, agreed at the first deal
  int PeerLevel = 0;            // the level the peer offered
  QString MessageTerminator;    // CR LF from level 3 on
  bool LevelSwitching = false;  // the first deal switches the level: unterminated text is still read
  int SentSeq = 0;              // the digit of this side's last numbered message
  int ReceivedSeq = 0;          // the digit of the peer's last accepted data message
  QString ResendCodes[11];      // slots 1..9, one per digit, for resending
  QString ResendData[11];
  QString LastSentCode, LastSentData;
  QString ReceivedCode, ReceivedData;  // the message being dispatched
  bool ReceivedNumbered = false;       // it carried a sequence digit
  QByteArray PartialMessage;           // received bytes not yet read as whole messages
  // Whole data messages that came while an earlier one was still being
  // acted on: each waits for the one before it, in the order they came.
  QList<QByteArray> WaitingMessages;
  bool PartialPending = false;         // an unterminated message is held
  bool AwaitingReceipt = false;
  bool AwaitingConfirm = false;
  int ReceiptWaitCount = 0;  // the running receipt wait (1 + deadlines passed), 0 none
  int ConfirmWaitCount = 0;
  std::uint32_t RoundTripStart = 0;
  std::int32_t RoundTripTime = 0;
  std::int32_t BestRoundTripTime = -1;
  int LossTestCount = 0;  // numbered arrivals counted for the developer's loss test

  // The meeting of host and guest.
  std::int32_t OnlinePrefs = 130;  // this side's rules for the negotiation
  std::int32_t PeerPrefs = 0;      // the peer's rules ("PF") or the guest's proposal ("NG")
  std::int32_t AgreedPrefs = 130;  // the rules of the online game
  QString OwnIdentity;             // "host (address)" or "host (address:port)"
  QString PeerIdentity, PeerOnlineName;
  int ListenPort = 0;              // the port a host listens on
  int HostingMode = 0;             // 1 direct host, 2 forum host
  int JoiningMode = 0;             // 3 a guest that joined a forum host
  int GuestAgreement = 1;          // -1 disconnect, 0 counter-proposal, 1 accept
  int PrefNegMode = 2;             // the rule agreement window: 1 adjusting against PeerPrefs, 2 defining
  bool DealAcknowledged = false;   // the guest's "AK" "DEAL" has arrived
  bool FirstDealSettled = false;   // the host's first-deal wait has its answer
  bool FirstDealMade = false;      // this session's first deal has been made
  bool LinkLossAnnounced = false;  // the peer's departure was told in this connection
  // What the player is told of a link that ended while a box was open; the
  // box's close tells it and tears the session down.
  QString PendingNotice, PendingSpeech, PendingTitle;
  int LinkSerial = 0;              // counts the resets of the link: a question's answer is for its own link
  bool QuestionOpen = false;       // the open box asks about this link (acceptance, agreement, first deal)
  bool GuestSpoke = false;         // the guest in the meeting has sent a whole message
  std::uint32_t MeetingClock = 0;  // tick of the connection or of the guest's last whole message
  bool ConnectRefused = false;     // the guest's connection was refused
  bool EndRoundDisconnect = false;
};

extern OnlineState Online;
void ResetOnlineState();

// The peer link's operations (peer_link.h) and the end of a session
// (session_end.h) are declared with the state they work on.
#include "online/peer_link.h"
#include "online/session_end.h"

// Shows the window in which the player sets Online.OnlinePrefs, modally, in
// the mode Online.PrefNegMode gives; true when it was left by its OK.
bool ShowPrefNeg();
// Reads and writes the player's online values in the section of PlayerName.
void OnlineOptionsRead();
void OnlineOptionsSave();
