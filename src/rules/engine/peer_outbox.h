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

  // Values of the layers above that the rules read and write.
  virtual bool& AwaitingReply() { return quiet_.AwaitingReply; }
  virtual bool& DropMessage() { return quiet_.DropMessage; }
  virtual int& DropPending() { return quiet_.DropPending; }
  virtual int& FirstOnlineDeal() { return quiet_.FirstOnlineDeal; }
  virtual bool& InputBusy() { return quiet_.InputBusy; }
  virtual bool& LinkLost() { return quiet_.LinkLost; }
  virtual QString& OnlineAction() { return quiet_.OnlineAction; }
  virtual CardCode* OnlineActionCards() { return quiet_.OnlineActionCards; }
  virtual int& OnlineActionCount() { return quiet_.OnlineActionCount; }
  virtual bool& OnlineGame() { return quiet_.OnlineGame; }
  virtual ScoreItem* OnlineOppPeggings() { return quiet_.OnlineOppPeggings; }
  virtual bool& OnlineReceiving() { return quiet_.OnlineReceiving; }
  virtual int& OnlineRole() { return quiet_.OnlineRole; }
  virtual bool& OnlineTransmitting() { return quiet_.OnlineTransmitting; }
  virtual QString& PeerAction() { return quiet_.PeerAction; }
  virtual bool& PeerDealPending() { return quiet_.PeerDealPending; }
  virtual bool& PeerDealReady() { return quiet_.PeerDealReady; }
  virtual int& PeerTurnDepth() { return quiet_.PeerTurnDepth; }
  virtual bool& PeerWaiting() { return quiet_.PeerWaiting; }
  virtual int& ProtocolLevel() { return quiet_.ProtocolLevel; }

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
