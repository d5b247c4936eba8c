// Two copies of the link in two processes over loopback TCP: this test plays
// the host, and starts its own program again as the guest. They meet with
// the handshake, agree the first deal's seed and level, exchange moves at
// level 4 with receipts and confirmations, and the host leaves in order;
// once directly, and once through a proxy that loses, splits and repeats
// messages.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <iostream>

#include "foundation/app/app_state.h"
#include "online/addresses.h"
#include "online/online_state.h"
#include "online/peer_events.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "rules/engine/peer_messages.h"
#include "tests/online/link_fixtures.h"
#include "tests/support/test_support.h"

namespace {

constexpr const char* kPortVariable = "DURAVOZO_TEST_PEER_PORT";
constexpr const char* kLossyPortVariable = "DURAVOZO_TEST_LOSSY_PORT";
// The moves of the lossy session, 0 to kLossyMoves: the guest sends the even
// scores, the host answers each but the last with the next odd one. The
// guest has the last word, so the host leaves only once the guest has taken
// every answer (a message that comes with the close is taken as the leaving).
constexpr int kLossyMoves = 24;

bool PumpUntil(const std::function<bool()>& done, int ms = 20000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

// The guest is a process of its own, started afresh: on a busy machine it
// may take a good while to come up and meet the host. The host waits for the
// meeting and the first deal's acknowledgement for as long as the guest runs
// (the bound only ends a session that hangs).
bool MetAndDealAcknowledged(const QProcess& guest) {
  const auto met = [] { return Online.OnlineGame && Online.ProtocolLevel == 4 && Online.DealAcknowledged; };
  PumpUntil([&] { return met() || guest.state() != QProcess::Running; }, 180000);
  return met();
}

class PeerSession : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SetLanProbe([] { return false; });
    SetOnlineSessionHooks(std::make_unique<LinkOnlyHooks>());
  }
  void TearDown() override {
    SetLanProbe({});
    SetOnlineSessionHooks(nullptr);
    GameTest::TearDown();
  }
  // The host's side of a direct session with the guest below: they meet,
  // the guest acknowledges the first deal, each lays a move, and the host
  // leaves.
  void MeetDealAndPlay();
};

// The guest: runs only when the host test starts it.
TEST_F(PeerSession, Guest) {
  const int port = qEnvironmentVariableIntValue(kPortVariable);
  if (port == 0) GTEST_SKIP() << "started by the host test only";
  Records.PlayerName = "Gina";
  Online.OnlineRole = 2;
  IPConnect("127.0.0.1", port);
  ASSERT_TRUE(PumpUntil([] { return Online.OnlineGame && Online.ProtocolLevel == 4; }));
  std::cout << "SEED=" << QString::number(Game.OnlineSeed, 'f', 0).toStdString() << std::endl;
  // The guest's crib throw, then the host's card.
  ASSERT_TRUE(IPSend(kMsgMove.code, "EC/110/340/"));
  EXPECT_TRUE(Online.ActionDelivered);
  ASSERT_TRUE(PumpUntil([] { return !Online.PeerAction.isEmpty(); }));
  std::cout << "GOT=" << Online.PeerAction.toStdString() << std::endl;
  // The guest lets the host's move stand, which tells the host it arrived.
  Online.PeerAction.clear();
  ASSERT_TRUE(IPSend(kMsgMove.code, "NM/0/"));
  // The host leaves: the guest is told once and its session ends.
  ASSERT_TRUE(PumpUntil([] { return Online.OnlineRole == 0 && !Online.OnlineGame; }));
  std::cout << "ENDED "
            << messages.count(
                   "Duravozo - Offline|Your opponent has disconnected.\r\n\r\nYou are no "
                   "longer online.")
            << std::endl;
}

void PeerSession::MeetDealAndPlay() {
  Records.PlayerName = "Hank";
  int port = 0;
  ASSERT_NO_FATAL_FAILURE(ListenAsHost(port));

  QProcess guest;
  ASSERT_NO_FATAL_FAILURE(StartGuest(guest, kPortVariable, port, "PeerSession.Guest"));

  ASSERT_TRUE(MetAndDealAcknowledged(guest))
      << QString::fromUtf8(guest.readAllStandardOutput()).toStdString();
  EXPECT_EQ(Online.PeerPlayerName, "Gina");
  EXPECT_EQ(Online.AgreedPrefs, 130);
  EXPECT_TRUE(messages.contains(
      "Duravozo - Guest Acceptance|Your online invitation has been accepted.\r\n\r\nYour opponent is \"Name "
      "Withheld\"\r\n\r\nSelect:\r\n      \"Disconnect\" if you no longer wish to be online.\r\n      \"Decline\" to "
      "decline this opponent, but remain\r\n                      as a waiting host.\r\n      \"Accept\" if you are "
      "ready to start."));
  const double seed = Game.OnlineSeed;

  ASSERT_TRUE(PumpUntil([] { return !Online.PeerAction.isEmpty(); }));
  EXPECT_EQ(Online.PeerAction, "EC/110/340/");
  Online.PeerAction.clear();
  ASSERT_TRUE(IPSend(kMsgMove.code, "PC/372/"));
  EXPECT_TRUE(Online.ActionDelivered) << "the guest receipted the card";
  ASSERT_TRUE(PumpUntil([] { return !Online.PeerAction.isEmpty(); }));
  EXPECT_EQ(Online.PeerAction, "NM/0/");

  // The handshake as the host saw it, in order.
  QString seen;
  EXPECT_TRUE(TraceShowsTheMeeting(seen)) << seen.toStdString();

  IPLinkPrepareDrop(false);
  // The session's tear-down comes from the event loop.
  EXPECT_TRUE(PumpUntil([] { return Online.OnlineRole == 0; }));
  ASSERT_TRUE(ProcessEnds(guest));
  const QString out = QString::fromUtf8(guest.readAllStandardOutput());
  EXPECT_EQ(guest.exitCode(), 0) << out.toStdString();
  EXPECT_TRUE(out.contains("SEED=" + QString::number(seed, 'f', 0))) << out.toStdString();
  EXPECT_TRUE(out.contains("GOT=PC/372/")) << out.toStdString();
  EXPECT_TRUE(out.contains("ENDED 1")) << out.toStdString();
}

TEST_F(PeerSession, HostAndGuestMeetDealFromOneSeedAndPlay) {
  App.DeveloperMode = true;  // keeps the packet trace
  MeetDealAndPlay();
}

// Developer mode's loss test throws away every 15th numbered message the host takes,
// and its count goes on from one session to the next: in a developer's later
// session it may fall on any message of the meeting or the moves. The guest's
// readiness for the first deal, which nothing sends again, once fell to it,
// and the host waited for it until the guest gave up.
class PeerSessionLossTest : public PeerSession, public ::testing::WithParamInterface<int> {};

TEST_P(PeerSessionLossTest, TheMeetingAndTheMovesSurviveWhereverTheCountStands) {
  App.DeveloperMode = true;
  Online.LossTestCount = GetParam();
  MeetDealAndPlay();
}

// Counts left by an earlier session: the message thrown away is then the
// first, the second, ... or the fifth the loss test counts in this one.
INSTANTIATE_TEST_SUITE_P(LeftBefore, PeerSessionLossTest, ::testing::Values(14, 13, 12, 11, 10));

QString LossyMove(int i) { return QString("SC/%1/").arg(i); }

// The newest messages of the link, oldest first, for a failure's report.
std::string RecentTrace() {
  QStringList lines;
  for (const CommStackEntry& e : MessageTrace())
    lines.prepend(QString("%1%2 %3 %4%5")
                      .arg(e.Direction)
                      .arg(e.Digit)
                      .arg(e.Code, e.Data, e.Repeats ? QString(" x%1").arg(e.Repeats + 1) : ""));
  return "\n" + lines.join("\n").toStdString() + "\n";
}

// Waits for the peer's next move and takes it; false when none comes.
bool TakePeerMove(QStringList& got) {
  if (!PumpUntil([] { return !Online.PeerAction.isEmpty() || !Online.OnlineGame; })) return false;
  if (Online.PeerAction.isEmpty()) return false;
  got << Online.PeerAction;
  Online.PeerAction.clear();
  return true;
}

// The guest of the lossy session: runs only when the host test starts it.
TEST_F(PeerSession, LossyGuest) {
  const int port = qEnvironmentVariableIntValue(kLossyPortVariable);
  if (port == 0) GTEST_SKIP() << "started by the host test only";
  Records.PlayerName = "Gina";
  App.DeveloperMode = true;  // keeps the packet trace
  Online.OnlineRole = 2;
  IPConnect("127.0.0.1", port);
  ASSERT_TRUE(PumpUntil([] { return Online.OnlineGame && Online.ProtocolLevel == 4; }));
  QStringList got;
  for (int i = 0; i <= kLossyMoves; i += 2) {
    ASSERT_TRUE(IPSend(kMsgMove.code, LossyMove(i)));
    if (i == kLossyMoves) break;
    ASSERT_TRUE(TakePeerMove(got)) << "no answer to move " << i << ": " << messages.join(" / ").toStdString()
                                   << RecentTrace();
  }
  // Any move that came twice would show here, after the last.
  const bool ended = PumpUntil([&] {
    if (!Online.PeerAction.isEmpty()) {
      got << Online.PeerAction;
      Online.PeerAction.clear();
    }
    return Online.OnlineRole == 0 && !Online.OnlineGame;
  });
  std::cout << "GOT=" << got.join(" ").toStdString() << std::endl;
  ASSERT_TRUE(ended);
  std::cout << "ENDED "
            << messages.count(
                   "Duravozo - Offline|Your opponent has disconnected.\r\n\r\nYou are no "
                   "longer online.")
            << std::endl;
}

// The proxy between the two ends drops about one in ten moves, receipts and
// confirmations, repeats some and delivers every message in pieces: the
// resends still bring every move across exactly once and in order, and the
// session still ends in order.
TEST_F(PeerSession, MovesSurviveALossyLink) {
  Records.PlayerName = "Hank";
  App.DeveloperMode = true;  // keeps the packet trace
  int port = 0;
  ASSERT_NO_FATAL_FAILURE(ListenAsHost(port));

  QProcess proxy;
  proxy.start("python3", {QString(DURAVOZO_SOURCE_DIR) + "/tests/online/lossy_proxy.py", QString::number(port), "7"});
  ASSERT_TRUE(proxy.waitForStarted(10000));
  ASSERT_TRUE(PumpUntil([&] { return proxy.canReadLine(); }));
  const int proxyPort = QString::fromUtf8(proxy.readLine()).trimmed().toInt();
  ASSERT_GT(proxyPort, 0);

  QProcess guest;
  ASSERT_NO_FATAL_FAILURE(StartGuest(guest, kLossyPortVariable, proxyPort, "PeerSession.LossyGuest"));
  ASSERT_TRUE(MetAndDealAcknowledged(guest)) << messages.join(" / ").toStdString() << RecentTrace()
                                             << QString::fromUtf8(guest.readAllStandardOutput()).toStdString();

  QStringList got;
  for (int i = 0; i <= kLossyMoves; i += 2) {
    ASSERT_TRUE(TakePeerMove(got)) << "move " << i << " did not come: " << messages.join(" / ").toStdString()
                                   << RecentTrace() << QString::fromUtf8(guest.readAllStandardOutput()).toStdString();
    if (i == kLossyMoves) break;
    ASSERT_TRUE(IPSend(kMsgMove.code, LossyMove(i + 1)));
    EXPECT_TRUE(Online.ActionDelivered) << "the guest receipted move " << i + 1;
  }
  QStringList even, odd;
  for (int i = 0; i <= kLossyMoves; ++i) (i % 2 ? odd : even) << LossyMove(i);
  EXPECT_EQ(got, even);

  IPLinkPrepareDrop(false);
  // The session's tear-down comes from the event loop.
  EXPECT_TRUE(PumpUntil([] { return Online.OnlineRole == 0; }));
  ASSERT_TRUE(ProcessEnds(guest));
  const QString out = QString::fromUtf8(guest.readAllStandardOutput());
  EXPECT_EQ(guest.exitCode(), 0) << out.toStdString();
  EXPECT_TRUE(out.contains("GOT=" + odd.join(" ") + "\n")) << out.toStdString();
  EXPECT_TRUE(out.contains("ENDED 1")) << out.toStdString();
  ASSERT_TRUE(ProcessEnds(proxy));
  const QString stats = QString::fromUtf8(proxy.readAllStandardOutput()).trimmed();
  std::cout << "proxy: " << stats.toStdString() << std::endl;
  // The run met every kind of damage (the proxy's choices are seeded).
  EXPECT_FALSE(stats.contains("dropped=0 ")) << stats.toStdString();
  EXPECT_FALSE(stats.contains("repeated=0 ")) << stats.toStdString();
}

}  // namespace
