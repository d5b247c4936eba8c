#pragma once

// The online link as the rules see it: the sends to the peer, its pending moves and the state of
// the online session.
// The game installs its implementation at start-up; until then (and in programs that
// run the rules alone) the built-in one does nothing and returns neutral values.

#include <QList>
#include <QString>
#include <cstdint>

#include "rules/engine/game_types.h"
#include "rules/scoring/score_item.h"

inline constexpr int kPeerPeggingItems = 30;
inline constexpr int kPeerSocketConnected = 7;  // what PeerSocketStateNow returns while the link is up

class PeerOutbox {
 public:
  virtual ~PeerOutbox() = default;

  virtual QList<int> ParseOLCardStr(const QString&) { return {}; }
  virtual void TransmitMugginsData() {}
  virtual void TransmitPlayerActions() {}
  virtual bool DoIPActionsAndDropPending() { return {}; }
  virtual bool IPSend(const QString&, const QString&) { return {}; }
  virtual void IPWaitAMoment(int, int) {}
  virtual int PeerSocketStateNow() { return {}; }
  virtual bool CheckPeerAction() { return {}; }
  // Leaves the online session because the program ends: the peer is told
  // and the offline game comes back, to be saved as at any end.
  virtual void LeaveSessionForExit() {}

  // The online session's state as the rules read it.
  virtual bool AwaitingReply() const { return quiet_.AwaitingReply; }
  virtual int DropPending() const { return quiet_.DropPending; }
  virtual int FirstOnlineDeal() const { return quiet_.FirstOnlineDeal; }
  virtual bool LinkLost() const { return quiet_.LinkLost; }
  virtual bool OnlineGame() const { return quiet_.OnlineGame; }
  virtual int OnlineRole() const { return quiet_.OnlineRole; }
  virtual QString PeerAction() const { return quiet_.PeerAction; }
  virtual bool PeerDealPending() const { return quiet_.PeerDealPending; }
  virtual bool PeerDealReady() const { return quiet_.PeerDealReady; }
  virtual bool PeerWaiting() const { return quiet_.PeerWaiting; }
  virtual int ProtocolLevel() const { return quiet_.ProtocolLevel; }
  // The peer's declared items of its present count: how many, and item i (1 to the count).
  virtual int OnlineOppPeggingCount() const { return quiet_.OnlineOppPeggings[0].NumCards; }
  virtual ScoreItem OnlineOppPegging(int i) const { return quiet_.OnlineOppPeggings[i]; }

  // What the rules change in it.
  // The player's move for the peer: its code, the cards that go with it (k from 1) and their number.
  virtual void SetOnlineAction(const QString& code) { quiet_.OnlineAction = code; }
  virtual void SetOnlineActionCard(int k, CardCode card) { quiet_.OnlineActionCards[k] = card; }
  virtual void SetOnlineActionCount(int count) { quiet_.OnlineActionCount = count; }
  // The peer's move is being applied (or no longer).
  virtual void SetOnlineReceiving(bool receiving) { quiet_.OnlineReceiving = receiving; }
  virtual void SetOnlineTransmitting(bool transmitting) { quiet_.OnlineTransmitting = transmitting; }
  // The chat window the player asked for while the peer's move was taken
  // (or the deal's hand-shake ran) opens now that it is done.
  virtual void OpenChatIfAsked() {}
  // The peer's move has been taken (or a wait for the next one begins).
  virtual void ClearPeerAction() { quiet_.PeerAction.clear(); }
  // No acknowledgement is awaited any more.
  virtual void ClearAwaitingReply() { quiet_.AwaitingReply = false; }
  // The first deal of the online game has been made.
  virtual void ClearFirstOnlineDeal() { quiet_.FirstOnlineDeal = 0; }
  // The peer's readiness for a deal, and its pending deal, have been used up.
  virtual void ClearPeerDealReady() { quiet_.PeerDealReady = false; }
  virtual void ClearPeerDealPending() { quiet_.PeerDealPending = false; }
  // The peer's declared items have been taken (or refused).
  virtual void ClearOnlineOppPeggings() { quiet_.OnlineOppPeggings[0].NumCards = 0; }
  // The message being acted on no longer holds back the peer's next ones:
  // the game waits for them.
  virtual void ReleaseInput() { quiet_.InputBusy = false; }
  // An opponent's turn that the peer's muggins call starts inside its turn, and its end.
  virtual void BeginNestedPeerTurn() { ++quiet_.PeerTurnDepth; }
  virtual void EndNestedPeerTurn() { --quiet_.PeerTurnDepth; }
  // Asks the online code to drop the peer link once the game is no longer
  // busy; tell: the player is told that the game is no longer online.
  virtual void AskForDrop(bool tell) {
    quiet_.DropPending = 1;
    quiet_.DropMessage = tell;
  }

 private:
  struct Quiet {
    bool AwaitingReply = false;
    bool DropMessage = false;
    int DropPending = 0;
    int FirstOnlineDeal = 0;
    bool InputBusy = false;
    bool LinkLost = false;
    QString OnlineAction;
    CardCode OnlineActionCards[13] = {};
    int OnlineActionCount = 0;
    bool OnlineGame = false;
    ScoreItem OnlineOppPeggings[kPeerPeggingItems + 1] = {};
    bool OnlineReceiving = false;
    int OnlineRole = 0;
    bool OnlineTransmitting = false;
    QString PeerAction;
    bool PeerDealPending = false;
    bool PeerDealReady = false;
    int PeerTurnDepth = 0;
    bool PeerWaiting = false;
    int ProtocolLevel = 0;
  } quiet_;
};

// The installed implementation, or the quiet built-in one.
PeerOutbox& Peer();
// Installs an implementation (nullptr: the built-in one again); the caller keeps it alive.
void InstallPeerOutbox(PeerOutbox* implementation);
