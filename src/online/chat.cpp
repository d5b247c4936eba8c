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

QString ChatLineText(const QString& text) { return PlainPeerText(text, kMaxChatChars); }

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
