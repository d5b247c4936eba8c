/*
 * Builds the report texts from the shared online, address and game state without changing the
 * link. The report grows from top to bottom: name, addresses, partner or waiting state, port and
 * level, and last the one thing the link waits for. The packet trace is put together separately,
 * from a list kept newest first that is walked backwards so that the text reads oldest first.
 */
#include "online/online_status.h"

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/settings/option_set.h"
#include "online/addresses.h"
#include "online/online_state.h"
#include "online/peer_events.h"
#include "online/peer_socket.h"
#include "rules/engine/game_state.h"
#include "rules/engine/peer_messages.h"

namespace {

constexpr const char* kLine = "\r\n";

// The first condition that holds decides, so the order is a ranking: an outstanding
// acknowledgement hides a pending deal, and "Ready" appears only when nothing above it applies.
QString StatusLine() {
  const OnlineState& o = Online;
  if (o.AwaitingReply) return "Status: Waiting for acknowledgement";
  if (o.AwaitingReceipt) return "Status: Waiting for read receipt";
  if (o.AwaitingConfirm) return "Status: Waiting for read receipt confirmation";
  if (o.PeerDealReady) return "Status: Waiting to deal";
  if (o.PeerDealPending) return "Status: Waiting to play";
  if (o.OnlineTransmitting) return "Status: Transmitting";
  if (o.OnlineReceiving) return "Status: Receiving";
  if (Game.PlayStatus == 5) return "Status: Waiting for opponent";
  return "Status: Ready";
}

// Long data is broken before a "#" from the 40th character on, and goes on
// under the message's code.
QString WrapData(QString rest) {
  QString text;
  for (;;) {
    // Index 39 is the 40th character. With a "#" at index 45 in a text of 100, the first line
    // takes 45 characters and the other 55 go round again. That rest begins with the "#", but the
    // search starts at 39 and cannot find it again, so each pass shortens the text and the loop
    // ends.
    const int at = rest.size() > 40 ? rest.indexOf('#', 39) : -1;
    if (at < 0) break;
    text += rest.left(at) + kLine + QString(18, ' ');
    rest = rest.mid(at);
  }
  return text + rest;
}

}  // namespace

QString OnlineStatusTitle() {
  if (!Online.OnlineGame) return "Online Status";
  return QString(Online.OnlineRole == 1 ? "Host " : "Guest ") + "Online Status";
}

QString OnlineStatusText(const QString& hostName) {
  return Trap<QString>(Loc("Commcode:ClickOnlineStatus"), QString(), [&] {
    const OnlineState& o = Online;
    QString text = "Your online name is \"" + Options.OnlineName + "\"" + kLine;
    if (hostName != "Unknown") {
      GetIPAddresses();
      if (Addresses.PublicIsLocal) {
        text += "Your IP Address is " + Addresses.LocalAddress + kLine;
      } else {
        text += "Your Local IP Address is " + Addresses.LocalAddress + kLine;
        text += "Your Public IP Address is " + Addresses.PublicAddress + kLine;
      }
    }
    if (!o.OnlineGame) {
      text += kLine;
      text += o.HostWaiting ? "Online Status: Waiting As Host" : "Online Status: Not Connected";
    } else {
      const bool host = o.OnlineRole == 1;
      text += kLine;
      text += QString(host ? "Your guest is \"" : "Your host is \"") + o.PeerOnlineName + "\"" + kLine;
      text += QString(host ? "Guest IP Address: " : "Host IP Address: ") + PeerSocketNow().PeerAddress();
    }
    if (o.OnlineGame) {
      // The address line above has no line break of its own: the first break ends it, the second
      // leaves a blank line.
      text += QString(kLine) + kLine + "Connected on port: " + QString::number(o.ListenPort);
      text += QString(kLine) + "Protocol level: " + QString::number(o.ProtocolLevel);
      if (o.ProtocolLevel >= 4 && App.DeveloperMode)
        text += " at " + QString::number(o.RoundTripTime) + "/" + QString::number(o.BestRoundTripTime) + " millisecs";
    } else if (o.HostWaiting) {
      text += QString(kLine) + kLine + "Listening on port: " + QString::number(o.ListenPort);
    }
    return text + kLine + kLine + StatusLine();
  });
}

QString CommStackString(int n) {
  const QList<CommStackEntry>& trace = MessageTrace();  // newest first
  const int wanted = std::min(n, 30);
  // Must be worked out before n is cut to the trace's size. With 50 entries and n = 10, the start
  // is index 9; if 9 is a confirmation and 8 a receipt, the text begins at 7. A trace shorter than
  // the request is shown from its oldest entry, whatever that is.
  const bool reachesBack = wanted <= trace.size();
  n = std::min(wanted, static_cast<int>(trace.size()));
  int start = n - 1;
  // A trace that reaches back that far never begins with a receipt or
  // confirmation whose message has already dropped out.
  if (reachesBack)
    while (start >= 0 && (trace[start].Code == kMsgReceipt.code || trace[start].Code == kMsgConfirm.code)) --start;
  QString text;
  for (int i = start; i >= 0; --i) {
    const CommStackEntry& e = trace[i];
    if (e.Code.isEmpty()) continue;
    // A confirmation gets no line break, because it continues the line of the receipt before it.
    if (e.Code != kMsgConfirm.code && !text.isEmpty()) text += kLine;
    if (e.Code == kMsgReceipt.code) {
      text += QString(e.Direction == "In:" ? "       Received receipt for " : "       Sent receipt for ") + e.Data;
    } else if (e.Code == kMsgConfirm.code) {
      text += e.Direction == "Out:" ? ".  Sent confirmation"
              : e.Data == "0"       ? ".  Assumed confirmation"
                                    : ".  Received confirmation";
    } else {
      text += e.Direction + "(" + QString::number(e.Digit) + "):" + e.Code + "=" + WrapData(e.Data);
    }
    // Repeats counts the further arrivals after the first, so 2 is shown as x3.
    if (e.Repeats > 0) text += " (x" + QString::number(e.Repeats + 1) + ")";
  }
  return text;
}
