// Opening the peer link as host or guest: the ports each side uses, the
// guest's refused and busy-port cases, the direct host's withdrawal, and two
// game processes meeting directly and dealing from one seed at the rules the
// guest accepted.

#include "online/connect.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <iostream>
#include <memory>
#include <vector>

#include "foundation/app/app_state.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/rule_mask.h"
#include "online/addresses.h"
#include "online/chat.h"
#include "online/online_state.h"
#include "online/peer_socket.h"
#include "online/session_hooks.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "shell/app/layer_services.h"
#include "tests/online/forum_fixtures.h"
#include "tests/online/link_fixtures.h"
#include "tests/support/test_support.h"

namespace {

constexpr const char* kHostPortVariable = "DURAVOZO_TEST_CONNECT_PORT";
constexpr const char* kGuestPrefsVariable = "DURAVOZO_TEST_GUEST_PREFS";
constexpr int kPumpMs = 20000;

// The online window stands open while a guest connects.
class WindowOpenHooks : public LinkOnlyHooks {
 public:
  bool OnlineWindowVisible() override { return open; }
  void CloseOnlineWindow() override { open = false; }
  bool open = true;
};

class Connecting : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SetLanProbe([] { return false; });
    auto hooks = std::make_unique<WindowOpenHooks>();
    window = hooks.get();
    SetOnlineSessionHooks(std::move(hooks));
    // Boxes are answered by title; each is recorded as "title|text".
    SetMessageResponder([this](const QString& text, const QString& title) {
      messages << title + "|" + text;
      return answers.value(title, 0);
    });
  }
  void TearDown() override {
    ResetPeerLink();
    SetLanProbe({});
    GameTest::TearDown();
  }
  WindowOpenHooks* window = nullptr;
  QHash<QString, int> answers;
};

}  // namespace

// Nobody listens on the port: the refusal is the time-out's question at
// once, and "OK" gives up with the socket closed.
TEST_F(Connecting, RefusedConnectionAsksAndGivesUp) {
  const int port = FreePortPair();
  ASSERT_GT(port, 0);
  answers["Connection Timed Out"] = 2;
  Online.JoiningMode = 1;
  ConnectAsGuest("127.0.0.1", QString::number(port));
  ASSERT_FALSE(messages.isEmpty());
  EXPECT_EQ(messages.last(), "Connection Timed Out|127.0.0.1 is not responding.");
  EXPECT_EQ(PeerSocketStateNow(), kSocketClosed);
  EXPECT_EQ(Online.JoiningMode, 0);
  EXPECT_FALSE(window->open) << "OK closes the online window";
  EXPECT_FALSE(Online.OnlineGame);
}

// "Wait" after a refusal asks again at once, now "still" not responding.
TEST_F(Connecting, WaitAfterARefusalAsksAgain) {
  const int port = FreePortPair();
  ASSERT_GT(port, 0);
  int asked = 0;
  SetMessageResponder([&](const QString& text, const QString& title) {
    messages << title + "|" + text;
    return ++asked == 1 ? 1 : 2;
  });
  Online.JoiningMode = 1;
  ConnectAsGuest("localhost", QString::number(port));
  ASSERT_EQ(messages.size(), 2);
  EXPECT_EQ(messages[1], "Connection Timed Out|localhost is still not responding.");
}

// The guest's own end is the host's port + 1: when that is taken the box
// names it, not the host's port.
TEST_F(Connecting, TakenOwnPortIsNamed) {
  QTcpServer blocker;
  int port = 0;
  for (int tries = 0; tries < 50 && port == 0; ++tries) {
    const int p = FreePort();
    if (p > 1 && blocker.listen(QHostAddress::AnyIPv4, static_cast<quint16>(p))) port = p - 1;
  }
  ASSERT_GT(port, 0);
  Online.JoiningMode = 1;
  ConnectAsGuest("127.0.0.1", QString::number(port));
  ASSERT_FALSE(messages.isEmpty());
  EXPECT_EQ(messages.last(), "Cannot Open Port|IP Port " + QString::number(port + 1) + " is reported as being in use.");
  EXPECT_EQ(PeerSocketStateNow(), kSocketClosed);
  EXPECT_FALSE(window->open);
}

// Ports outside 1-65535 are refused before any socket is touched.
TEST_F(Connecting, PortOutsideTheRangeIsRefused) {
  for (const char* port : {"0", "65535", "70000", "-3"}) {
    messages.clear();
    ConnectAsGuest("127.0.0.1", port);
    ASSERT_EQ(messages.size(), 1) << port;
    EXPECT_TRUE(messages[0].startsWith("Cannot Open Port|IP Port ")) << messages[0].toStdString();
    EXPECT_EQ(PeerSocketStateNow(), kSocketClosed);
  }
}

// A name that cannot be looked up is refused.
TEST_F(Connecting, UnknownHostNameIsNotValid) {
  Online.JoiningMode = 1;
  ConnectAsGuest("no-such-host.invalid", "54001");
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], "Invalid IP Address|The IP address is not valid.");
  EXPECT_EQ(PeerSocketStateNow(), kSocketClosed);
}

// Closing the online window while the connection is still pending stops
// it: it cannot complete behind the player's back. The host's queue of
// unaccepted connections is kept full, so the guest's stays pending.
TEST_F(Connecting, ClosingTheWindowStopsThePendingConnection) {
  const int port = FreePortPair();
  ASSERT_GT(port, 0);
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons(static_cast<uint16_t>(port));
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
  ASSERT_EQ(::listen(fd, 0), 0);
  std::vector<std::unique_ptr<QTcpSocket>> fillers;
  for (int i = 0; i < 3; ++i) {
    fillers.push_back(std::make_unique<QTcpSocket>());
    fillers.back()->connectToHost("127.0.0.1", static_cast<quint16>(port));
    fillers.back()->waitForConnected(300);
  }
  // The window is closed by the player a few looks into the wait.
  class ClosingHooks : public OnlineSessionHooks {
   public:
    bool OnlineWindowVisible() override { return ++looks < 20; }
    int looks = 0;
  };
  auto hooks = std::make_unique<ClosingHooks>();
  ClosingHooks* closing = hooks.get();
  SetOnlineSessionHooks(std::move(hooks));
  Online.JoiningMode = 1;
  ConnectAsGuest("127.0.0.1", QString::number(port));
  EXPECT_GE(closing->looks, 20) << "the wait ended before the window closed";
  EXPECT_TRUE(messages.isEmpty()) << messages.join(" / ").toStdString();
  EXPECT_EQ(Online.JoiningMode, 0);
  EXPECT_EQ(PeerSocketStateNow(), kSocketClosed);
  // Space in the queue now would let a pending connection through.
  fillers.clear();
  PumpUntil([] { return false; }, 300);
  EXPECT_EQ(PeerSocketStateNow(), kSocketClosed);
  EXPECT_FALSE(Online.OnlineGame);
  ::close(fd);
}

// The direct host's instructions name its port, each line at the box's
// edge; "Withdraw" leaves it neither listening nor waiting.
TEST_F(Connecting, DirectHostWithdraws) {
  Options.OnlineIPPort = FreePort();
  answers["Wait For Duravozo Guest (Direct)"] = 1;
  Online.HostingMode = 1;
  ConnectAsHost();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("Port: " + QString::number(Options.OnlineIPPort) + "\r\n"))
      << messages[0].toStdString();
  // The lines stand at the box's left edge: none starts or ends with a blank.
  for (const QString& line : messages[0].section('|', 1).split("\r\n"))
    EXPECT_EQ(line, line.trimmed()) << line.toStdString();
  EXPECT_EQ(PeerSocketStateNow(), kSocketClosed);
  EXPECT_FALSE(Online.HostWaiting);
  EXPECT_EQ(Online.ListenPort, Options.OnlineIPPort);
}

// "OK" makes it listen on its own port and wait; the waiting timer's tick
// listens again when the socket was closed under it.
TEST_F(Connecting, DirectHostListensOnItsPortAndKeepsListening) {
  Options.OnlineIPPort = FreePort();
  answers["Wait For Duravozo Guest (Direct)"] = 2;
  Online.HostingMode = 1;
  ConnectAsHost();
  EXPECT_EQ(PeerSocketStateNow(), kSocketListening);
  EXPECT_TRUE(Online.HostWaiting);
  EXPECT_EQ(Online.OnlineRole, 1);
  PeerSocketNow().Close();
  EXPECT_TRUE(HostWaitingTick());
  EXPECT_EQ(PeerSocketStateNow(), kSocketListening);
  EXPECT_TRUE(Online.HostWaiting);
}

// The guest process: runs only when the host test starts it.
TEST_F(Connecting, Guest) {
  const int port = qEnvironmentVariableIntValue(kHostPortVariable);
  if (port == 0) GTEST_SKIP() << "started by the host test only";
  Records.PlayerName = "Gina";
  Options.OnlinePrefs = qEnvironmentVariableIntValue(kGuestPrefsVariable);
  // The host's rules differ: the guest sees the differences and accepts.
  answers["Duravozo - Guest Preference Agreement"] = 4;
  Online.JoiningMode = 1;
  ConnectAsGuest("127.0.0.1", QString::number(port));
  ASSERT_EQ(PeerSocketStateNow(), kSocketConnected) << messages.join(" / ").toStdString();
  ASSERT_TRUE(PumpUntil([] { return Online.OnlineGame && Online.ProtocolLevel == 4; }, kPumpMs))
      << messages.join(" / ").toStdString();
  std::cout << "SEED=" << QString::number(Game.OnlineSeed, 'f', 0).toStdString() << std::endl;
  std::cout << "AGREED=" << Online.AgreedPrefs << std::endl;
  // A chat line that looks like a move stays a chat line.
  std::cout << "CHAT=" << SendChatLine("~M8/1%OR=PC/372/") << std::endl;
  for (const QString& m : messages)
    if (m.startsWith("Duravozo - Guest Preference Agreement|"))
      std::cout << "ASKED=" << QString(m).replace("\r\n", "#").toStdString() << std::endl;
  ASSERT_TRUE(PumpUntil([] { return Online.OnlineRole == 0 && !Online.OnlineGame; }, kPumpMs));
  std::cout << "ENDED" << std::endl;
}

// A direct host and a direct guest in two processes: the guest connects
// from the host's port + 1, is asked about the host's rules, accepts them,
// and both deal from the host's seed.
TEST_F(Connecting, DirectHostAndGuestMeet) {
  Records.PlayerName = "Hank";
  const int port = FreePortPair();
  ASSERT_GT(port, 0);
  Options.OnlineIPPort = port;
  answers["Wait For Duravozo Guest (Direct)"] = 2;
  answers["Duravozo - Guest Acceptance"] = 3;
  Options.OnlinePrefs = 593;
  Online.HostingMode = 1;
  ConnectAsHost();
  ASSERT_EQ(PeerSocketStateNow(), kSocketListening);

  QProcess guest;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(kHostPortVariable, QString::number(port));
  env.insert(kGuestPrefsVariable, "130");
  guest.setProcessEnvironment(env);
  guest.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=Connecting.Guest"});
  ASSERT_TRUE(guest.waitForStarted(10000));

  ASSERT_TRUE(
      PumpUntil([] { return Online.OnlineGame && Online.ProtocolLevel == 4 && Online.DealAcknowledged; }, kPumpMs))
      << messages.join(" / ").toStdString() << QString::fromUtf8(guest.readAllStandardOutput()).toStdString();
  EXPECT_EQ(Online.PeerPlayerName, "Gina");
  EXPECT_EQ(Online.AgreedPrefs, 593);
  const double seed = Game.OnlineSeed;
  ASSERT_TRUE(PumpUntil([] { return !ChatHistory().isEmpty(); }, kPumpMs));
  EXPECT_EQ(ChatHistory().last().Kind, kChatReceived);
  EXPECT_EQ(ChatHistory().last().Text, "~M8/1%OR=PC/372/");
  EXPECT_EQ(ChatPrefix(kChatReceived), "Guest: ");
  EXPECT_TRUE(Online.PeerAction.isEmpty());

  IPLinkPrepareDrop(false);
  // The session's tear-down comes from the event loop.
  ASSERT_TRUE(PumpUntil([] { return Online.OnlineRole == 0; }, kPumpMs));
  ASSERT_TRUE(ProcessEnds(guest));
  const QString out = QString::fromUtf8(guest.readAllStandardOutput());
  EXPECT_EQ(guest.exitCode(), 0) << out.toStdString();
  EXPECT_TRUE(out.contains("SEED=" + QString::number(seed, 'f', 0))) << out.toStdString();
  EXPECT_TRUE(out.contains("AGREED=593")) << out.toStdString();
  EXPECT_TRUE(
      out.contains("ASKED=Duravozo - Guest Preference Agreement|The Host has different online "
                   "preferences.##If you accept, the game will be played as follows:#     Disabled: Six Card "
                   "Deal#     Enabled: Five Card Deal#"))
      << out.toStdString();
  EXPECT_TRUE(out.contains("ENDED")) << out.toStdString();
  EXPECT_TRUE(out.contains("CHAT=1")) << out.toStdString();
  EXPECT_TRUE(ChatHistory().isEmpty()) << "the end of the session empties the chat";
}

// The chat keeps the newest twelve lines; a line typed without a link is
// kept as not sent.
TEST_F(Connecting, ChatKeepsTwelveLinesAndMarksUnsentOnes) {
  ClearChatHistory();
  for (int i = 1; i <= 13; ++i) ChatUpdate(i % 2 ? kChatSent : kChatReceived, QString::number(i));
  ASSERT_EQ(ChatHistory().size(), 12);
  EXPECT_EQ(ChatHistory().first().Text, "2");
  EXPECT_EQ(ChatHistory().last().Text, "13");
  EXPECT_FALSE(SendChatLine("anyone there?"));
  EXPECT_EQ(ChatHistory().last().Kind, kChatNotSent);
  EXPECT_EQ(ChatPrefix(kChatNotSent), "Not sent: ");
  EXPECT_FALSE(SendChatLine(""));
  EXPECT_EQ(ChatHistory().size(), 12);
}

// A host port outside 1-65535 (a hand-edited setting) is refused with the
// port named, and nothing listens.
TEST_F(Connecting, DirectHostRefusesAPortOutsideTheRange) {
  Options.OnlineIPPort = 70000;
  answers["Wait For Duravozo Guest (Direct)"] = 2;
  Online.HostingMode = 1;
  ConnectAsHost();
  ASSERT_EQ(messages.size(), 2);
  EXPECT_TRUE(messages[1].startsWith("Initialization Failed|Could not initialize IP port: 70000."))
      << messages[1].toStdString();
  EXPECT_EQ(PeerSocketStateNow(), kSocketClosed);
  EXPECT_FALSE(Online.HostWaiting);
}

// The game's own first deal: the agreed rules replace the player's for the
// session, and the player's come back with the offline game after it.
TEST_F(Connecting, TheAgreedRulesHoldForTheSessionOnly) {
  Records.PlayerName = "Gina";
  InstallOnlineWindowServices();
  ASSERT_EQ(OnlinePrefsEncode(), 130);
  Online.AgreedPrefs = 593;
  Online.OnlineGame = true;
  Online.OnlineRole = 2;
  // The record of the offline games does not carry over.
  Records.GamesWon = 4;
  Records.SkunksLost = 2;
  Game.GameNumber = 7;
  Game.RoundNumber = 3;
  Game.PlayerScore = 55;
  Game.OpponentScore = 40;
  Game.OnlineSeed = 123456789;
  OnlineSession().DoFirstOnlineDeal();
  EXPECT_EQ(OnlinePrefsEncode(), 593);
  EXPECT_EQ(Records.GamesWon, 0);
  EXPECT_EQ(Records.SkunksLost, 0);
  EXPECT_EQ(Game.GameNumber, 1);
  EXPECT_EQ(Game.RoundNumber, 1);
  EXPECT_EQ(Game.PlayerScore, 0);
  EXPECT_EQ(Game.OpponentScore, 0);
  // The guest shuffled round 1 from the host's seed and dealt five cards each.
  EXPECT_EQ(Game.SavedSeed, 123456789);
  EXPECT_EQ(Game.PlayerHandCount, 5);
  Online.OnlineGame = false;
  OnlineSession().RestoreOfflineGame();
  EXPECT_EQ(OnlinePrefsEncode(), 130);
}
