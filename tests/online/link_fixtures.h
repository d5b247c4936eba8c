#pragma once
// What the tests of two game processes share: this process listens as the
// host and starts its own program again as the guest; the host's packet
// trace is read for the meeting of the two; and, for the tests of the link
// itself, hooks under which the first deal does only the link's share of it
// (the host's seed goes out, both sides take the agreed level) and no round
// is dealt, so that the test's own messages stand in for the moves.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <QTcpServer>
#include <algorithm>
#include <memory>

#include "foundation/settings/option_set.h"
#include "online/addresses.h"
#include "online/online_state.h"
#include "online/peer_events.h"
#include "online/session_hooks.h"
#include "rules/engine/game_state.h"
#include "rules/engine/peer_messages.h"
#include "rules/engine/round_end.h"
#include "shell/app/entry.h"
#include "shell/window/main_form.h"
#include "foundation/app/message_box.h"
#include "tests/support/test_support.h"

// Waits for a process the test started to end; the bound only ends a hang.
// One whose end the test's own event pumping has already seen has ended:
// waiting for it then says false at once.
inline bool ProcessEnds(QProcess& process) {
  return process.state() == QProcess::NotRunning || process.waitForFinished(180000);
}

// The game's window of a two-process test goes, and with it the answers,
// the probe and the session's hooks the test gave the game.
inline void CloseOnlineWindow(std::unique_ptr<MainForm>& form) {
  SetEndRoundResponder({});
  SetLanProbe({});
  if (!form) return;
  SetOnlineSessionHooks(nullptr);
  SetTheMainForm(nullptr);
  form.reset();
}

// A whole online game played at once: no network of its own to look for, the
// end-of-round box answered OK, and no pause, flight or slow deal.
inline void PlayOnlineWithoutPauses() {
  SetLanProbe([] { return false; });
  SetEndRoundResponder([](const QString&, const QString&) { return kEndRoundOk; });
  Options.NoAnimation = Options.QuickDeal = Options.QuietDeal = -1;
  Options.QuickDisplay = Options.QuickDisplayNow = -1;
  Options.AutoPlaySpeed = 0;
}

// The other game process of online_game_test.cpp: its guest connects to
// the port in kGuestOfPortVariable, its host listens on the one in
// kHostOnPortVariable (and says "LISTENING"); kTestSideVariable says what it
// does besides playing with its AutoPilot ("keep": it has a game of its own
// set aside; "leave": it leaves the moment its game has ended; anything
// else: it plays on until the session ends).
inline constexpr const char* kGuestOfPortVariable = "DURAVOZO_TEST_GAME_PORT";
inline constexpr const char* kHostOnPortVariable = "DURAVOZO_TEST_HOST_PORT";
inline constexpr const char* kTestSideVariable = "DURAVOZO_TEST_SIDE";

// A numbered message of a peer at level 3 or 4 as it goes on the wire, built
// here to the letter of the link rather than by the framing under test.
inline QByteArray WireMessage(const PeerCode& code, int digit, const QByteArray& data) {
  return "~M8/" + QByteArray::number(digit) + "%" + code.code + "=" + data + "\r\n";
}

class LinkOnlyHooks : public OnlineSessionHooks {
 public:
  void DoFirstOnlineDeal() override {
    if (Online.OnlineRole == 1) {
      Game.OnlineSeed = 4'102'030'405;
      IPSend(kMsgFirstDeal.code, QString::number(Game.OnlineSeed, 'f', 0));
    }
    Online.ProtocolLevel = std::min(4, std::max(Online.PeerLevel, 1));
    if (Online.ProtocolLevel >= 3) Online.MessageTerminator = "\r\n";
  }
};

// This side becomes a waiting host on a free loopback port.
inline void ListenAsHost(int& port) {
  {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    port = probe.serverPort();
  }
  ASSERT_TRUE(IPListen(port));
  Online.OnlineRole = 1;
  Online.HostWaiting = true;
  Online.ListenPort = port;
}

// Starts this test program again as the guest: only the test named by
// filter runs, and it finds the host's port in the variable.
inline void StartGuest(QProcess& guest, const char* variable, int port, const QString& filter) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(variable, QString::number(port));
  guest.setProcessEnvironment(env);
  guest.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + filter});
  ASSERT_TRUE(guest.waitForStarted(10000));
}

// The host's packet trace holds the meeting in its order (other messages may
// come between); seen gets the whole trace for a failure's message.
inline bool TraceShowsTheMeeting(QString& seen) {
  QStringList steps;
  const QList<CommStackEntry> trace = MessageTrace();
  for (auto it = trace.rbegin(); it != trace.rend(); ++it) steps << it->Direction + it->Code;
  const QStringList meeting = {"In:xL", "In:PF", "Out:xL", "Out:PF", "In:HC", "Out:AK", "Out:OK", "Out:DF"};
  int at = 0;
  for (const QString& step : steps)
    if (at < meeting.size() && step == meeting[at]) ++at;
  seen = steps.join(" ");
  return at == meeting.size();
}

// A game played at once against a loopback peer that speaks the link's
// messages: the test lays the table, says what the peer answers, and reads
// the boxes the game would have shown.
class PeerMoveTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    QuickPlay();
    SetOnlineSessionHooks(Hooks());
    SetMessageResponder([this](const QString& text, const QString& title) {
      messages << title + "|" + text;
      return 0;
    });
    for (int i = 1; i <= 52; ++i) Game.Stock[i] = static_cast<CardCode>(i * 10);
    Game.StockSize = 52;
  }
  void TearDown() override {
    peer.reset();
    SetOnlineSessionHooks(nullptr);
    GameTest::TearDown();
  }
  virtual std::unique_ptr<OnlineSessionHooks> Hooks() { return std::make_unique<LinkOnlyHooks>(); }
  // The session under way, this side the host, at the level with numbered messages.
  void InGame() {
    peer = std::make_unique<LoopbackPeer>();
    Online.OnlineRole = 1;
    Online.OnlineGame = true;
    Online.ProtocolLevel = 3;
    Online.MessageTerminator = "\r\n";
  }

  std::unique_ptr<LoopbackPeer> peer;
};
