#include "online/peer_link.h"

#include <algorithm>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "foundation/app/waits.h"
#include "online/online_state.h"
#include "online/peer_events.h"
#include "online/peer_socket.h"
#include "online/session_end.h"
#include "online/session_hooks.h"
#include "platform/core/event_pump.h"
#include "rules/engine/peer_messages.h"

namespace {

std::int32_t Since(std::uint32_t start) { return static_cast<std::int32_t>(platform::TickCount() - start); }

bool IsControl(const QString& code) { return code == kMsgReceipt.code || code == kMsgConfirm.code; }

// Data never carries a line end or the marker of a message: either would
// make the receiver read the rest as a message of its own.
QString SafeData(const QString& code, const QString& data) {
  QString out = data;
  out.replace('\r', ' ').replace('\n', ' ');
  if (code == kMsgChat.code) return EscapeChat(out);
  out.replace("~M8", "~M 8");
  return out;
}

// The wait for a level-4 answer: round trip clamped to 200..500 ms; resends
// every two round trips; given up after about a minute.
struct ResendTiming {
  int r, interval, limit;
};
ResendTiming Timing() {
  const int r = std::clamp<int>(Online.RoundTripTime, 200, 500);
  return {r, 2 * r, kSilentPeerLimitMs / (2 * r)};
}

void AddTrace(const char* direction, int digit, const QString& code, const QString& data) {
  if (App.DeveloperMode) AddToCommStack(direction, digit, code, data);
}

}  // namespace

QString EscapeChat(const QString& text) {
  QString out = text;
  return out.replace("~", "~_");
}

QString UnescapeChat(const QString& text) {
  QString out = text;
  return out.replace("~_", "~");
}

int PeerSocketStateNow() { return PeerSocketNow().State(); }

int IPNextPacketSeq(int n) { return n >= 9 ? 1 : n + 1; }
int IPPrevPacketSeq(int n) { return n <= 1 ? 9 : n - 1; }

bool IPNeedsAck(const QString& code) {
  return Online.ProtocolLevel < 2 && (code == kMsgFirstDeal.code || code == kMsgMove.code || code == kMsgChat.code);
}

QByteArray FrameMessage(const QString& code, int digit, const QString& data) {
  QString text = "~M8/";
  if (Online.ProtocolLevel >= 2) text += QString::number(digit) + "%";
  text += code + "=" + data;
  if (Online.ProtocolLevel >= 2) text += Online.MessageTerminator;
  return text.toUtf8();
}

bool IPSend(const QString& code, const QString& dataIn) {
  return Trap<bool>(Loc("Commcode:IPSend", code, dataIn), false, [&]() -> bool {
    // What the steps of an ended session still do goes to nobody.
    if (Online.SessionEnding) return false;
    const QString data = SafeData(code, dataIn);
    // At level 4 messages move one at a time: the last one's answer first.
    if (Online.ProtocolLevel == 4 && Online.ConfirmWaitCount == 0) {
      if (Online.AwaitingReceipt) IPAwaitingReceipt();
      if (Online.AwaitingConfirm) IPAwaitingConfirm();
    }
    auto finish = [] {
      Online.OnlineTransmitting = false;
      if (Online.ChatPending) ClickOnlineChat();
    };
    if (Online.ProtocolLevel >= 2 && code == kMsgAcknowledge.code) {  // receipts stand in for it
      finish();
      return true;
    }
    // The rest of a message being received comes before anything is sent.
    const std::uint32_t held = platform::TickCount();
    while (Online.PartialPending && PeerSocketStateNow() == kSocketConnected && Since(held) < 60000 &&
           !App.ShuttingDown) {
      GoDoEvents();
      platform::YieldBriefly();
    }
    // A send leaves the message being acted on busy: the next one waits
    // until its handler is done or hands the input on itself.
    Online.OnlineTransmitting = true;
    if (code == kMsgChat.code || code == kMsgLeaving.code)
      Online.AwaitingReply = false;
    else if (Online.AwaitingReply)
      IPWaitForAck();
    if (Online.ProtocolLevel >= 2 && !IsControl(code)) {
      Online.SentSeq = IPNextPacketSeq(Online.SentSeq);
      Online.ResendCodes[Online.SentSeq] = code;
      Online.ResendData[Online.SentSeq] = dataIn;
    }
    if (PeerSocketStateNow() == kSocketConnected && !Online.LinkLost) {
      int digit = Online.SentSeq;
      QString wire = data;
      if (Online.ProtocolLevel >= 2) {
        // A receipt or a confirmation leaves the wait for this side's own
        // data message alone, so a lost data message is still resent.
        if (!IsControl(code)) Online.AwaitingReceipt = code != kMsgLeaving.code;
        if (code == kMsgReceipt.code) {
          digit = Online.ReceivedSeq;
          if (Online.ProtocolLevel == 4) Online.AwaitingConfirm = true;
        }
        // A receipt or a confirmation names its number twice, in the digit
        // and in the data: both are read now, from the same number, as the
        // waits above may have moved the numbers on since the caller asked.
        if (IsControl(code)) wire = QString::number(digit);
        if (!IsControl(code)) {
          Online.RoundTripStart = platform::TickCount();
        } else if (code == kMsgConfirm.code && Online.RoundTripStart != 0) {
          Online.RoundTripTime = Since(Online.RoundTripStart);
          if (Online.RoundTripTime < Online.BestRoundTripTime || Online.BestRoundTripTime < 0)
            Online.BestRoundTripTime = Online.RoundTripTime;
          Online.RoundTripStart = 0;
        }
      }
      PeerSocketNow().Write(FrameMessage(code, digit, wire));
      AddTrace("Out:", digit, code, wire);
      GoDoEvents();
      if (Online.ProtocolLevel == 4) {
        if (Online.ConfirmWaitCount == 0 && Online.AwaitingConfirm)
          IPAwaitingConfirm();
        else if (Online.ReceiptWaitCount == 0 && Online.AwaitingReceipt)
          IPAwaitingReceipt();
      }
      if (IPNeedsAck(code)) Online.AwaitingReply = true;
      Online.LastSentCode = code;
      Online.LastSentData = dataIn;
    }
    finish();
    GoDoEvents();
    return true;
  });
}

void IPSendMCA(const QString& flag) {
  TrapVoid(Loc("Commcode:IPSendMCA", flag), [&] {
    if (flag == "TRUE") {
      const std::uint32_t start = platform::TickCount();
      // The peer's own "TRUE" is answered first; the wait ends with the link.
      while (Online.PeerWaiting && !DoIPActionsAndDropPending() && Since(start) < 600000) platform::YieldBriefly();
    }
    IPSend(kMsgAwaitingMove.code, flag);
  });
}

void IPResendData() {
  TrapVoid(Loc("Commcode:IPResendData"), [] {
    if (Online.SentSeq < 1 || Online.SentSeq > 9) return;
    const QString code = Online.ResendCodes[Online.SentSeq];
    const QString data = Online.ResendData[Online.SentSeq];
    if (code.isEmpty()) return;
    Online.SentSeq = IPPrevPacketSeq(Online.SentSeq);
    IPSend(code, data);
  });
}

bool IPListen(int port) {
  return Trap<bool>(Loc("Commcode:IPListen", port), false, [&]() -> bool {
    if (PeerSocketStateNow() != kSocketClosed) IPClose();
    if (PeerSocketNow().Listen(port)) return true;
    ShowMessage("Could not initialize IP port: " + QString::number(port) + ".\r\n\r\nIt is probably in use or invalid.",
                2, "OK", "", "", "", 1, "Initialization Failed");
    return false;
  });
}

bool IPConnect(const QString& address, int port, int localPort) {
  return Trap<bool>(Loc("Commcode:IPConnect", address, port), false,
                    [&] { return PeerSocketNow().Connect(address, port, localPort); });
}

void IPClose() {
  TrapVoid(Loc("Commcode:IPClose"), [] {
    PeerSocketNow().Close();
    StopOnlineAutoPilot();
    IPReset();
    OnlineSession().OnlineMenusEnable(true);
    GoDoEvents();
  });
}

void IPReset() {
  TrapVoid(Loc("Commcode:IPReset"), [] {
    PeerSocketNow().Close();
    ClearCommStackCodes();
    OnlineState& o = Online;
    o.ProtocolLevel = 0;
    o.LevelSwitching = false;
    o.FirstOnlineDeal = 0;
    o.MessageTerminator.clear();
    o.ReceivedSeq = o.SentSeq = 0;
    o.AwaitingReceipt = o.AwaitingConfirm = o.ActionDelivered = o.AwaitingReply = false;
    o.PeerLevel = 0;
    o.PeerWaiting = o.OnlineReceiving = o.OnlineTransmitting = false;
    o.DropPending = 0;
    o.DropMessage = false;
    o.LinkLost = false;
    o.PartialPending = false;
    o.PartialMessage.clear();
    o.WaitingMessages.clear();
    o.DropReason = -998;
    o.FirstDealSettled = o.EndRoundDisconnect = false;
    o.FirstDealMade = false;
    o.ConnectRefused = false;
    o.OnlineRole = 0;
    o.DealAcknowledged = false;
    o.PeerAction.clear();
    o.PeerDealReady = o.PeerDealPending = false;
    o.PeerOutData.clear();
    o.OnlineGame = false;
    o.InputBusy = o.ChatPending = false;
    o.ReceivedCode.clear();
    o.ReceivedData.clear();
    o.LastSentCode.clear();
    o.LastSentData.clear();
    o.BestRoundTripTime = -1;
    o.GuestSpoke = false;
    ++o.LinkSerial;
    OnlineSession().ResetAutoPilotItem();
  });
}

void IPListenAgain() {
  TrapVoid(Loc("Commcode:IPListenAgain"), [] {
    const int port = Online.ListenPort;
    IPClose();
    Online.OnlineRole = 1;
    Online.ListenPort = port;
    Online.HostWaiting = true;
    IPListen(port);
  });
}

void ResetPeerLink() { PeerSocketNow().Close(); }

// --- Level 4: receipts and confirmations, resent until they come ---------

void IPAwaitingReceipt() {
  TrapVoid(Loc("Commcode:IPAwaitingReceipt"), [] {
    if (Online.ReceiptWaitCount != 0) return;
    Online.ReceiptWaitCount = 1;
    struct Leave {
      ~Leave() { Online.ReceiptWaitCount = 0; }
    } leave;
    const ResendTiming t = Timing();
    IPWaitAMoment(1, 4 * t.r);
    // This wait keeps its own start: inner waits cannot put the deadline off.
    const std::uint32_t start = platform::TickCount();
    std::int32_t deadline = t.interval;
    while (Online.AwaitingReceipt) {
      if (DoIPActionsAndDropPending()) break;
      platform::YieldBriefly();
      if (Since(start) >= deadline) {
        ++Online.ReceiptWaitCount;
        if (Online.AwaitingReceipt) IPResendData();
        if (Online.ReceiptWaitCount >= t.limit) {
          IPGiveUpWait();
          break;
        }
        deadline += t.interval;
      }
    }
  });
}

void IPAwaitingConfirm() {
  TrapVoid(Loc("Commcode:IPAwaitingConfirm"), [] {
    if (Online.ConfirmWaitCount != 0) return;
    Online.ConfirmWaitCount = 1;
    struct Leave {
      ~Leave() { Online.ConfirmWaitCount = 0; }
    } leave;
    const ResendTiming t = Timing();
    IPWaitAMoment(2, 4 * t.r);
    const std::uint32_t start = platform::TickCount();
    std::int32_t deadline = t.interval;
    while (Online.AwaitingConfirm) {
      GoDoEvents();
      // The wait also ends with the link and with the program.
      if (Online.LinkLost || PeerSocketStateNow() != kSocketConnected || App.ShuttingDown) break;
      platform::YieldBriefly();
      if (Since(start) >= deadline) {
        ++Online.ConfirmWaitCount;
        if (Online.AwaitingConfirm) IPSend(kMsgReceipt.code, QString::number(Online.ReceivedSeq));
        if (Online.ConfirmWaitCount >= t.limit) {
          IPGiveUpWait();
          break;
        }
        deadline += t.interval;
      }
    }
  });
}

void IPGiveUpWait() {
  TrapVoid(Loc("Commcode:IPGiveUpWait"), [] {
    Online.AwaitingReceipt = Online.AwaitingConfirm = false;
    ShowMessage(
        "Your opponent's computer has not responded\r\nto repeated attempts to verify the connection\r\nduring the "
        "past "
        "60 seconds.\r\n\r\nYou are no longer online.",
        2, "OK", "", "", "", 1, "Connection Timed Out");
    ClickOnlineDisconnect();
  });
}

void IPWaitForAck() {
  TrapVoid(Loc("Commcode:IPWaitForAck"), [] {
    if (Online.ProtocolLevel >= 2) {
      Online.AwaitingReply = false;
      return;
    }
    constexpr int kLimitMs = 15000;
    QString text;
    if (Online.LastSentCode == kMsgFirstDeal.code) text = "Waiting for opponent to acknowledge start of game.\r\n\r\n";
    bool indefinitely = false;
    std::uint32_t start = platform::TickCount();
    for (;;) {
      if (Online.ProtocolLevel >= 2) break;
      // A closed socket ends the wait; its close event tells the end, which
      // it would not do were the link already marked lost here.
      const int state = PeerSocketStateNow();
      const bool closed = state == kSocketClosed || state == kSocketClosing;
      if (!Online.AwaitingReply || closed || Online.LinkLost || !Online.OnlineGame || App.ShuttingDown) break;
      GoDoEvents();
      platform::YieldBriefly();
      if (indefinitely || Since(start) <= kLimitMs) continue;
      text +=
          "No response has been received in the last 15 seconds.\r\n\r\nYou can be reminded in another 15 "
          "seconds,\r\nwait indefinitely, or disconnect.";
      const int answer = ShowMessage(text, 2, "Remind", "Wait", "Disconnect", "", 1, "Waiting For Remote Opponent");
      text.clear();
      if (answer == 3) {
        IPLinkPrepareDrop(true);
        return;
      }
      if (answer == 2) indefinitely = true;
      start = platform::TickCount();  // also for a box that could not open (0): asked again later
    }
    Online.AwaitingReply = false;
  });
}

void IPWaitAMoment(int mode, int ms) {
  TrapVoid(Loc("Commcode:IPWaitAMoment", mode, ms), [&] {
    const std::uint32_t start = platform::TickCount();
    for (;;) {
      GoDoEvents();
      if (mode == 2 && !Online.AwaitingConfirm) return;
      if (mode == 1 && !Online.AwaitingReceipt) return;
      if (mode == 3 && Online.PeerWaiting && !Online.ActionDelivered) return;
      if (Online.LinkLost || !Online.OnlineGame || App.ShutdownComplete) return;
      if (Since(start) > ms) return;
      platform::YieldBriefly();
    }
  });
}

QByteArray IPDupStrip(const QByteArray& textIn) {
  return Trap<QByteArray>(Loc("Commcode:IPDupStrip"), textIn, [&]() -> QByteArray {
    QByteArray text = textIn;
    const QByteArray t = Online.MessageTerminator.toUtf8();
    if (t.isEmpty()) return text;  // nothing marks a whole message
    for (;;) {
      const int first = text.indexOf(t);
      if (first < 0) return text;
      const int len = first + t.size();
      if (text.indexOf(t, len) < 0) return text;
      if (text.mid(len, len) != text.left(len)) return text;
      text.remove(0, len);
    }
  });
}
