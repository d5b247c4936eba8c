#include "online/connect.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QUdpSocket>

#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "foundation/app/pointers.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "online/addresses.h"
#include "online/forum_client.h"
#include "online/forum_view.h"
#include "online/host_list.h"
#include "online/online_state.h"
#include "online/peer_socket.h"
#include "online/session_hooks.h"
#include "online/session_view.h"

ConnectState Connection;

void ResetConnectState() { Connection = ConnectState{}; }

namespace {

// The port and time of the probe for a way to the host.
constexpr quint16 kRouteProbePort = 9;  // discard: never written to
constexpr int kRouteProbeMs = 2000;

bool IsPortNumber(const QString& text, int& port) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  if (!ok) return false;
  port = value;
  return true;
}

QString DirectHostInstructions() {
  QString text = "You will be listening to...\r\nPort: " + QString::number(Online.ListenPort) + "\r\n";
  if (Addresses.PublicIsLocal) {
    text += "IP Address: " + Addresses.LocalAddress + "\r\n";
  } else {
    text +=
        "Local IP Address: " + Addresses.LocalAddress + "\r\nPublic IP Address: " + Addresses.PublicAddress + "\r\n";
  }
  text +=
      "\r\nPress \"OK\" and you will be notified\r\nwhen your guest joins you.\r\n\r\n"
      "NOTE: You must press \"OK\" before\r\nyour guest attempts to connect.";
  return text;
}

QString ChosenHostName() {
  const int i = Hosts.SelectedHost;
  if (i < 1 || i > kHostListSlots) return {};
  return Hosts.HostList[i].Name;
}

// The guest's join has ended without a link: the socket, and with it a
// connection still pending, is closed so that it cannot complete later.
void AbandonJoin() {
  IPClose();
  Online.JoiningMode = 0;
  SetMousePointer(kPointerNormal);
}

}  // namespace

bool InternetAttemptConnect(std::uint32_t ip) {
  return Trap<bool>(Loc("Commcode:InternetAttemptConnect", WS_GetAscIP(ip)), true, [&] {
    if (ip == kNoAddress) return false;
    // Connecting a datagram socket sends nothing: it only asks the system
    // for a way to the address, which it has not when the computer is offline.
    QUdpSocket probe;
    probe.connectToHost(QHostAddress(quint32(ip)), kRouteProbePort);
    return probe.waitForConnected(kRouteProbeMs) && probe.state() == QAbstractSocket::ConnectedState;
  });
}

void ConnectAsHost() {
  TrapVoid(Loc("Commcode:ConnectAsHost"), [] {
    OnlineSessionHooks& hooks = OnlineSession();
    const bool forum = Online.HostingMode == 2;
    if (forum) {
      hooks.EnableHostingButtons(false);
      Hosts.SelectedHost = 0;
      Online.ListenPort = Forum.HostPort;
    } else {
      Online.ListenPort = Options.OnlineIPPort;
    }
    IPReset();
    Online.LinkLossAnnounced = false;
    Online.OnlineRole = 1;

    if (forum) {
      if (!IPListen(Online.ListenPort)) {
        IPClose();
        hooks.EnableHostingButtons(true);
        return;
      }
      TheSessionView().SpeakOut(1, "Creating host reservation.");
      if (!FTPAddHost()) {
        if (Forum.HostRequestActive)
          ShowMessage("Please try again", 2, "OK", "", "", "", 1, "Problem Initiating Connection");
        IPClose();
        hooks.EnableHostingButtons(true);
        return;
      }
    }
    GetIPAddresses();
    GoDoEvents();

    if (forum) {
      Online.HostWaiting = true;
      hooks.RefreshOnlineButtons();
      FTPGetHostList(false);
      hooks.EnableHostingButtons(true);
      if (!Forum.HostRequestActive) return;
    } else {
      GetIPAddresses();
      const int answer =
          ShowMessage(DirectHostInstructions(), 2, "Withdraw", "OK", "", "", 2, "Wait For Duravozo Guest (Direct)");
      if (answer != 2) {
        Online.OnlineRole = 0;
        return;
      }
      if (!IPListen(Online.ListenPort)) {
        IPClose();
        return;
      }
      Online.HostWaiting = true;
    }
    hooks.RefreshOnlineButtons();
  });
}

void ConnectAsGuest(const QString& address, const QString& port) {
  TrapVoid(Loc("Commcode:ConnectAsGuest", address, port), [&] {
    OnlineSessionHooks& hooks = OnlineSession();
    ForumView& log = TheForumView();
    SetMousePointer(kPointerBusy);
    IPReset();
    Online.LinkLossAnnounced = false;
    Online.HostWaiting = false;
    Online.ListenPort = Options.OnlineIPPort;

    int typedPort = 0;
    if (IsPortNumber(port, typedPort)) Connection.RemotePort = typedPort;
    // A port written after the address wins over the port box, even one no
    // connection can use: the player is told so below.
    Addresses.PeerPort = -1;
    Connection.RemoteAddress = IPDecodeFiledAddress(address);
    if (Connection.RemoteAddress.isEmpty()) Connection.RemoteAddress = address.trimmed();
    Connection.RemoteAddress = HostReachedAt(Connection.RemoteAddress);
    if (Addresses.PeerPort >= 0) Connection.RemotePort = Addresses.PeerPort;

    const bool loopback = Connection.RemoteAddress == "127.0.0.1";
    const std::uint32_t ip = loopback ? kNoAddress : WS_GetHostByNameAlias(Connection.RemoteAddress);
    if (!loopback && ip == kNoAddress) {
      SetMousePointer(kPointerNormal);
      ShowMessage("The IP address is not valid.", 2, "OK", "", "", "", 1, "Invalid IP Address");
      // Another player's entry is theirs to remove: the list is only fetched again.
      log.ClearLog();
      if (Online.JoiningMode >= 2) FTPGetHostList(true);
      return;
    }
    // Beyond this computer, a host is reached only over a network.
    const bool local = Connection.RemoteAddress == "localhost" || Connection.RemoteAddress == "127.0.0.1";
    if (!local && !InternetAttemptConnect(ip)) {
      if (Online.JoiningMode == 1) hooks.CloseOnlineWindow();
      SetMousePointer(kPointerNormal);
      ShowMessage("Cannot connect to the Internet.", 2, "OK", "", "", "", 1, "Connection Failure");
      return;
    }
    // Both ends of the link must be real ports: the guest's own end is the
    // host's port + 1.
    if (Connection.RemotePort < 1 || Connection.RemotePort >= 65535) {
      SetMousePointer(kPointerNormal);
      ShowMessage("IP Port " + QString::number(Connection.RemotePort) + " is not a valid port.", 2, "OK", "", "", "", 1,
                  "Cannot Open Port");
      return;
    }

    Online.OnlineRole = 2;
    if (PeerSocketStateNow() != kSocketClosed) IPClose();
    Online.OnlineRole = 2;

    hooks.PointAtCancel();
    const int localPort = Connection.RemotePort + 1;
    Online.ConnectRefused = false;
    if (!IPConnect(Connection.RemoteAddress, Connection.RemotePort, localPort)) {
      IPClose();
      hooks.CloseOnlineWindow();
      SetMousePointer(kPointerNormal);
      ShowMessage("IP Port " + QString::number(localPort) + " is reported as being in use.", 2, "OK", "", "", "", 1,
                  "Cannot Open Port");
      return;
    }
    GoDoEvents();

    QElapsedTimer waited;
    waited.start();
    bool joiningFromList = false;
    if (Online.JoiningMode == 2 && hooks.OnlineWindowVisible()) {
      log.ClearLog();
      log.WriteLog("Connecting to \"" + ChosenHostName() + "\"...");
      Online.JoiningMode = 3;
      joiningFromList = true;
    }

    bool askedBefore = false;
    for (;;) {
      const int state = PeerSocketStateNow();
      if (state == kSocketConnected) {
        hooks.OnlineMenusEnable(false);
        return;
      }
      // The window's Cancel turns a connecting forum join back to 2; a
      // direct join is cancelled by closing the window.
      if (joiningFromList && Online.JoiningMode == 2) {
        AbandonJoin();
        return;
      }
      if (!hooks.OnlineWindowVisible()) {
        AbandonJoin();
        return;
      }
      if (waited.elapsed() > kGuestConnectWaitMs || Online.ConnectRefused) {
        if (Online.JoiningMode == 3) {
          log.ClearLog();
          SetMousePointer(kPointerNormal);
          ShowMessage("\"" + ChosenHostName() + "\" did not respond.", 2, "OK", "", "", "", 1, "Connection Timed Out");
          FTPGetHostList(true);
          AbandonJoin();
          return;
        }
        SetMousePointer(kPointerNormal);
        const QString text = Connection.RemoteAddress + " is " + (askedBefore ? "still " : "") + "not responding.";
        const int answer = ShowMessage(text, 2, "Wait", "OK", "", "", 2, "Connection Timed Out");
        if (answer != 1) {
          hooks.CloseOnlineWindow();
          AbandonJoin();
          return;
        }
        askedBefore = true;
        SetMousePointer(kPointerBusy);
        hooks.PointAtCancel();
        waited.restart();
        continue;
      }
      if (state == kSocketClosed) {
        // The socket's error event comes after its own handler has returned:
        // it is taken first, and a refusal asks as a time-out does.
        GoDoEvents();
        if (Online.ConnectRefused) continue;
        // Any other failure the error event has told the player already.
        AbandonJoin();
        return;
      }
      GoDoEvents();
    }
  });
}

bool HostWaitingTick() {
  return Trap<bool>(Loc("Icons:HostWaitingTimer_Timer"), false, [] {
    if (!Online.HostWaiting || Online.OnlineGame) return false;
    // A guest's link that has closed is the guest leaving: its close event,
    // on its way, turns the guest away and listens again.
    if (PeerSocketStateNow() != kSocketClosed || PeerSocketNow().HoldsConnection()) return true;
    IPClose();
    Online.OnlineRole = 1;
    if (PeerSocketNow().Listen(Online.ListenPort)) return true;
    ShowMessage("A port error has occured.\r\n\r\nYou are no longer connected.", 2, "OK", "", "", "", 1,
                "Can No Longer Listen.");
    IPLinkDisconnect(false);
    return false;
  });
}
