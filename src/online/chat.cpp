#include "online/chat.h"

#include "foundation/app/errors.h"
#include "online/online_state.h"
#include "online/peer_dispatch.h"
#include "online/peer_socket.h"
#include "rules/engine/peer_messages.h"

namespace {
QList<ChatLine> history;
}  // namespace

const QList<ChatLine>& ChatHistory() { return history; }

void ChatUpdate(int kind, const QString& text) {
  TrapVoid(Loc("Commcode:ChatUpdate", kind, text), [&] {
    history.append({kind, text});
    while (history.size() > kChatLines) history.removeFirst();
  });
}

void ClearChatHistory() { history.clear(); }

QString ChatWords(const QString& text) {
  QString out;
  bool gap = false;  // a tab or line break since the last character kept
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    const bool breaks =
        u == '\t' || u == '\n' || u == '\v' || u == '\f' || u == '\r' || u == 0x85 || u == 0x2028 || u == 0x2029;
    if (breaks) {
      gap = true;
      continue;
    }
    if (u < 0x20 || (u >= 0x7f && u <= 0x9f)) continue;  // C0, DEL and C1
    if (gap && !out.isEmpty() && !out.back().isSpace() && !c.isSpace()) out += ' ';
    gap = false;
    out += c;
  }
  return out;
}

QString ChatLineText(const QString& text) { return PlainPeerText(ChatWords(text), kMaxChatChars); }

bool SendChatLine(const QString& typed) {
  const QString text = ChatLineText(typed);
  if (text.isEmpty()) return false;
  // IPSend answers true when the link is down and nothing went out: only a
  // live link counts as sent.
  const bool live = Online.OnlineGame && !Online.LinkLost && PeerSocketStateNow() == kSocketConnected;
  const bool sent = live && IPSend(kMsgChat.code, text) && !Online.LinkLost;
  ChatUpdate(sent ? kChatSent : kChatNotSent, text);
  return sent;
}

QString ChatPrefix(int kind) {
  if (kind == kChatSent) return "Sent: ";
  if (kind == kChatNotSent) return "Not sent: ";
  return Online.OnlineRole == 2 ? "Host: " : "Guest: ";
}
