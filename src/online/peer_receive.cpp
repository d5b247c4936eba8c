// The receive side of the peer link: the bytes the socket delivers are held
// until they make whole messages, each message is read into a fresh value
// and checked, the sequence rules decide whether it is new, a repeat or out
// of order, and the new ones go to the dispatcher one at a time.

#include <QStringDecoder>
#include <algorithm>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "online/chat.h"
#include "online/online_state.h"
#include "online/peer_dispatch.h"
#include "online/peer_events.h"
#include "online/peer_link.h"
#include "online/peer_socket.h"
#include "platform/core/event_pump.h"
#include "rules/engine/game_state.h"
#include "rules/engine/peer_messages.h"

namespace {

const QByteArray kMarker = "~M8";

bool IsControl(const QString& code) { return code == kMsgReceipt.code || code == kMsgConfirm.code; }

// The peer's next data message while this side waits for the confirmation
// of its receipt: the peer sends it only once it had that receipt, so it
// confirms it (the confirmation itself may have been lost on the way).
bool ConfirmsOurReceipt(const PeerFrame& f) {
  return Online.AwaitingConfirm && Online.ProtocolLevel >= 2 && f.numbered && !IsControl(f.code) &&
         f.digit == IPNextPacketSeq(Online.ReceivedSeq);
}

void TakeAsConfirmation(int digit) {
  if (!Online.AwaitingConfirm) return;
  Online.AwaitingConfirm = false;
  if (App.DeveloperMode) AddToCommStack("In:", digit, kMsgConfirm.code, "0");
}

void Dispatch(const PeerFrame& f) {
  // A receipt may be taken while a data message is being acted on (it
  // answers a send of that message's handler): the message keeps its place.
  const QString code = Online.ReceivedCode, data = Online.ReceivedData;
  const bool numbered = Online.ReceivedNumbered, busy = Online.InputBusy;
  Online.ReceivedCode = f.code;
  Online.ReceivedData = f.data;
  Online.ReceivedNumbered = f.numbered;
  Online.InputBusy = true;
  IPDataReceived();
  if (IsControl(f.code) && busy && !Online.LinkLost) {
    Online.ReceivedCode = code;
    Online.ReceivedData = data;
    Online.ReceivedNumbered = numbered;
    Online.InputBusy = true;
  }
}

// A data message that may not be acted on yet waits behind the others; a
// resend of one that already waits adds nothing.
bool Hold(const QByteArray& message) {
  if (Online.WaitingMessages.contains(message)) return true;
  if (Online.WaitingMessages.size() >= kMaxWaitingMessages) {
    PeerProtocolError("more messages than it may send without an answer");
    return false;
  }
  Online.WaitingMessages.append(message);
  return true;
}

// The sequence rules: a new message is dispatched; a repeat of the last one
// is answered again; a stale or out-of-order one is dropped.
void TakeMessage(const PeerFrame& f) {
  if (Online.ProtocolLevel < 2 || !f.numbered) {
    Dispatch(f);
    return;
  }
  const int d = f.digit;
  if (f.code == kMsgConfirm.code) {
    if (d == Online.ReceivedSeq) {
      Online.AwaitingConfirm = false;
      if (App.DeveloperMode) AddToCommStack("In:", d, kMsgConfirm.code, f.data);
    }
    return;
  }
  if (f.code == kMsgReceipt.code) {
    if (d != Online.SentSeq) return;  // a receipt for an older message
    if (Online.AwaitingReceipt) {
      Dispatch(f);
    } else if (Online.ProtocolLevel == 4) {
      // Our confirmation was lost: the peer sends its receipt again.
      IPSend(kMsgConfirm.code, QString::number(Online.SentSeq));
    }
    return;
  }
  if (d != Online.ReceivedSeq || Online.AwaitingConfirm) {
    if (d != IPNextPacketSeq(Online.ReceivedSeq)) return;
    // The peer has moved on, so it had our receipt: this stands for the
    // confirmation, and the message itself is taken.
    TakeAsConfirmation(d);
    Online.ReceivedSeq = d;
    Dispatch(f);
    return;
  }
  IPSend(kMsgReceipt.code, QString::number(Online.ReceivedSeq));  // a repeat: our receipt was lost
}

// Text that is no message of this game at the head of the input.
void ForeignText(const QByteArray& text) {
  const bool otherGame = text.size() >= 3 && text.startsWith("~M");
  if (Online.OnlineRole == 1 && !Online.OnlineGame) {
    // A waiting host tells a guest of another game so, and waits for the next guest.
    if (otherGame) IPSend(kMsgWrongGame.code, "~M8");
    Online.AwaitingReply = false;
    Online.PartialMessage.clear();
    TurnGuestAway("");
    return;
  }
  Online.PartialMessage.clear();
  if (otherGame && Online.OnlineRole == 2 && !Online.OnlineGame) {
    // The host plays another game of the suite.
    Online.ReceivedCode = kMsgWrongGame.code;
    Online.ReceivedData = QString::fromLatin1(text.left(3));
    IPLinkDroppedByThem(kMsgWrongGame.code);
    Online.FirstDealSettled = true;
    return;
  }
  // In a game, anything but a message ends the session like any fault.
  PeerProtocolError("text that is no message of this game");
}

// A side still at level 0 that meets a numbered message: the peer has
// switched first. A line end after it means the level with terminators.
void RaiseLevelFor(const QByteArray& held) {
  const int next = held.indexOf(kMarker, 3);
  const int crlf = held.indexOf("\r\n");
  if (crlf >= 0 && (next < 0 || crlf < next)) {
    Online.ProtocolLevel = 3;
    Online.MessageTerminator = "\r\n";
  } else {
    Online.ProtocolLevel = 2;
  }
}

// A chat line is the partner's words: one longer than the link holds of a
// message keeps its first kChatHeadBytes, whether it came at once or in
// pieces, and the rest is dropped as it arrives, up to its end.
constexpr qsizetype kChatHeadBytes = kMaxHeldInput - 16;

bool IsChatAt(const QByteArray& held, qsizetype at) {
  const QByteArray head = held.mid(at, 9);
  if (head.startsWith("~M8/CV=")) return true;
  return head.size() == 9 && head[5] == '%' && head.endsWith("CV=");
}

// Makes the first kChatHeadBytes of a chat line a text that can stand
// alone: a character cut short at its end, and a "~", "~M" or CR there that
// the bytes after the cut could complete into a marker or a line end that
// the partner never sent, become blanks. Done again on the same bytes it
// changes nothing, so every cut of one line keeps the same text.
void SealChatHead(QByteArray& held, qsizetype at) {
  const qsizetype end = at + kChatHeadBytes;
  qsizetype lead = end - 1;
  for (int i = 0; i < 3 && (static_cast<unsigned char>(held[lead]) & 0xC0) == 0x80; ++i) --lead;
  const unsigned char b = static_cast<unsigned char>(held[lead]);
  const int length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
  if (lead + length > end)
    for (qsizetype i = lead; i < end; ++i) held[i] = ' ';
  if (held[end - 1] == '~' || held[end - 1] == '\r') {
    held[end - 1] = ' ';
  } else if (held[end - 2] == '~' && held[end - 1] == 'M') {
    held[end - 2] = held[end - 1] = ' ';
  }
}

// How many bytes at the end of the input may be the start of a marker or a
// line end whose rest is still to come.
qsizetype OpenEndSize(const QByteArray& held) {
  if (held.endsWith("~M")) return 2;
  return held.endsWith('~') || held.endsWith('\r') ? 1 : 0;
}

// Cuts each chat line in the input that is longer than kChatHeadBytes: its
// bytes past the kept part go, up to its end (the line end or the next
// marker), or, while it has not ended, up to the bytes that may begin that end.
void CutLongChatLines(QByteArray& held) {
  const QByteArray term = Online.MessageTerminator.toUtf8();
  for (qsizetype at = held.indexOf(kMarker); at >= 0;) {
    qsizetype next = held.indexOf(kMarker, at + 3);
    qsizetype end = next < 0 ? held.size() : next;
    bool ended = next >= 0;
    if (!term.isEmpty()) {
      const qsizetype t = held.indexOf(term, at);
      if (t >= 0 && t < end) {
        end = t;
        ended = true;
      }
    }
    if (end - at > kChatHeadBytes && IsChatAt(held, at)) {
      SealChatHead(held, at);
      const qsizetype kept = at + kChatHeadBytes;
      const qsizetype dropTo = ended ? end : std::max(kept, held.size() - OpenEndSize(held));
      held.remove(kept, dropTo - kept);
      if (next >= 0) next -= dropTo - kept;
    }
    at = next;
  }
}

bool reading = false;
bool readQueued = false;

}  // namespace

QString ChatLineFromWire(const QByteArray& bytes) {
  // Another build, or another program of the partner's, may write its text
  // one byte a character in its code page: a line that is no UTF-8 is read
  // so, and the accented letters of the common code pages still show.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (utf8.hasError()) text = QString::fromLatin1(bytes);
  // Control characters go as this game's own chat box takes them out: a
  // tab or line break between words stands as a space.
  return ChatWords(text);
}

// "~M8/" [digit "%"] two letters "=" data. False for anything else.
bool ParsePeerFrame(const QByteArray& text, PeerFrame& f) {
  if (!text.startsWith("~M8/")) return false;
  int at = 4;
  if (text.size() > 5 && text[5] == '%') {
    if (text[4] < '0' || text[4] > '9') return false;
    f.numbered = true;
    f.digit = text[4] - '0';
    at = 6;
  }
  if (text.size() < at + 3 || text[at + 2] != '=') return false;
  for (int i = at; i < at + 2; ++i) {
    const char c = text[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  }
  f.code = QString::fromLatin1(text.mid(at, 2));
  if (f.code == kMsgChat.code) {
    // A chat line is the partner's words, not the game's: whatever its bytes,
    // it is shown and the game goes on.
    f.data = ChatLineFromWire(text.mid(at + 3)).left(kMaxPeerDataChars);
    return !f.numbered || f.digit != 0;
  }
  f.data = QString::fromUtf8(text.mid(at + 3));
  if (f.data.size() > kMaxPeerDataChars) return false;
  for (const QChar c : f.data)
    if (c.unicode() < 0x20 || c == QChar::ReplacementCharacter) return false;
  // A data message always carries a digit of 1 to 9; only a receipt of a
  // side that has received nothing numbered yet may carry 0.
  if (f.numbered && f.digit == 0 && !IsControl(f.code)) return false;
  return true;
}

void ReadHeldInput(bool settled) {
  TrapVoid(Loc("Icons:Winsock_DataArrival"), [&] {
    QByteArray& held = Online.PartialMessage;
    const bool outer = !reading;
    reading = true;
    struct Leave {
      bool outer;
      ~Leave() {
        if (outer) reading = false;
      }
    } leave{outer};
    if (held.size() > kMaxHeldBytes) {
      PeerProtocolError("more text than a message can hold");
      return;
    }
    for (;;) {
      if (Online.LinkLost) {
        held.clear();
        Online.WaitingMessages.clear();
        break;
      }
      // Messages are acted on in the order they came: those held back go
      // first, each once the one before it is done.
      if (!Online.InputBusy && !Online.WaitingMessages.isEmpty()) {
        PeerFrame f;
        if (ParsePeerFrame(Online.WaitingMessages.takeFirst(), f)) TakeMessage(f);
        continue;
      }
      if (held.isEmpty()) break;
      if (Online.ProtocolLevel == 4) held = IPDupStrip(held);
      if (!held.startsWith(kMarker)) {
        // The start of a marker waits for its rest.
        // At the levels with terminators every message waits for its end.
        if (held.size() < 3 && kMarker.startsWith(held) && (!settled || Online.ProtocolLevel >= 3)) break;
        ForeignText(held);
        return;
      }
      // A head too short to show its digit is taken as numbered at the
      // numbered levels, so that a message split early waits for its end.
      const bool numbered = held.size() > 5 ? held[5] == '%' : Online.ProtocolLevel >= 3;
      if (Online.ProtocolLevel == 0 && numbered) RaiseLevelFor(held);
      const QByteArray term = Online.MessageTerminator.toUtf8();
      const int next = held.indexOf(kMarker, 3);
      const int t = term.isEmpty() ? -1 : held.indexOf(term);
      int end = 0, used = 0;
      if (t >= 0 && (next < 0 || t < next)) {
        end = t;
        used = t + term.size();
      } else if (next >= 0) {
        end = used = next;
      } else {
        // The last message of the input: a numbered one at the levels with
        // terminators waits for its line end; one without waits until the
        // input has been quiet for a moment. While the levels switch, the
        // peer's numbered messages still end with the line end when the peer
        // speaks a level with terminators.
        const bool peerTerminates = !Online.LevelSwitching || Online.PeerLevel >= 3;
        const bool needsEnd = Online.ProtocolLevel >= 3 && !term.isEmpty() && numbered && peerTerminates;
        if (needsEnd || !settled) {
          if (held.size() > kMaxHeldInput) {
            PeerProtocolError("a message without an end");
            return;
          }
          Online.PartialPending = true;
          if (!needsEnd) PeerSocketNow().ArmSettle(kUnterminatedSettleMs);
          break;
        }
        end = used = held.size();
      }
      Online.PartialPending = false;
      const QByteArray message = held.left(end);
      PeerFrame f;
      if (!ParsePeerFrame(message, f)) {
        PeerProtocolError("a message that is not well formed");
        return;
      }
      held.remove(0, used);
      Online.GuestSpoke = true;
      Online.MeetingClock = platform::TickCount();
      // Developer mode's loss test at level 4: every 15th numbered message is
      // lost (whole, so the stream stays readable) and the resends make it
      // good. A message without a number is never sent again (the guest's
      // readiness for the first deal is one), so the test leaves it alone.
      if (Online.ProtocolLevel >= 4 && App.DeveloperMode && f.numbered && ++Online.LossTestCount >= 15) {
        Online.LossTestCount = 0;
        continue;
      }
      // A data message waits while an earlier one is being acted on (its
      // handler may wait for this side's own answers, which is why the
      // receipts and confirmations behind it are still taken).
      if (!IsControl(f.code) && (Online.InputBusy || !Online.WaitingMessages.isEmpty())) {
        // It ends the wait for the confirmation of the message being acted
        // on, and waits its turn.
        if (ConfirmsOurReceipt(f)) TakeAsConfirmation(f.digit);
        if (!Hold(message)) return;
        continue;
      }
      TakeMessage(f);
    }
    if (held.isEmpty()) Online.PartialPending = false;
    if (Online.DropPending == 2 && outer) {
      ClearMustWait();
      Online.InputBusy = false;
    }
  });
}

void ProcessHeldInput() { ReadHeldInput(true); }

void Winsock_DataArrival(const QByteArray& chunk) {
  TrapVoid(Loc("Icons:Winsock_DataArrival", static_cast<int>(chunk.size())), [&] {
    Online.PartialMessage += chunk;
    CutLongChatLines(Online.PartialMessage);
    // The messages are read after the socket's own handler has returned: a
    // message acted on may wait for an answer on this same socket, which the
    // socket only reports once its handler has left, and a peer that breaks
    // the protocol has its link closed, which the socket's own code, still
    // running, would go on using.
    if (readQueued) return;
    readQueued = true;
    QMetaObject::invokeMethod(
        &PeerSocketNow(),
        [] {
          readQueued = false;
          ReadHeldInput(false);
        },
        Qt::QueuedConnection);
  });
}
