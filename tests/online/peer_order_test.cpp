// The peer's messages reach the game as real bytes on a loopback link, in
// bursts and in pieces, the way a peer that sends without pauses delivers
// them: every message is acted on in the order of its number, each side takes
// only what the other side's role sends, and a guest that leaves, breaks the
// protocol or keeps silent during the meeting neither joins nor keeps the
// host from waiting.

#include "foundation/app/app_state.h"
#include "foundation/app/message_box.h"
#include "online/online_state.h"
#include "online/peer_dispatch.h"
#include "online/peer_events.h"
#include "online/session_hooks.h"
#include "platform/core/event_pump.h"
#include "rules/engine/game_state.h"
#include "rules/engine/peer_messages.h"
#include "tests/online/link_fixtures.h"
#include "tests/support/test_support.h"

namespace {

class PeerOrder : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SetOnlineSessionHooks(std::make_unique<LinkOnlyHooks>());
    SetMessageResponder([this](const QString& text, const QString& title) {
      messages << title + "|" + text;
      return answers.value(title, 0);
    });
  }
  void TearDown() override {
    platform::SetTickSource({});
    peer.reset();
    SetOnlineSessionHooks(nullptr);
    GameTest::TearDown();
  }
  // The game in an online game at a level, linked to the peer.
  void InGame(int level, int role = 1) {
    peer = std::make_unique<LoopbackPeer>();
    Online.OnlineRole = role;
    Online.OnlineGame = true;
    Online.ProtocolLevel = level;
    if (level >= 3) Online.MessageTerminator = "\r\n";
  }
  // A host waiting for a guest, and a guest that has connected to it.
  void WaitingHostWithGuest() {
    peer = std::make_unique<LoopbackPeer>();
    Online.OnlineRole = 1;
    Online.HostWaiting = true;
    Online.ListenPort = peer->Port();
  }
  // Writes the bytes one at a time, each in its own segment.
  void SendInPieces(const QByteArray& bytes) {
    for (char c : bytes) {
      peer->Send(QByteArray(1, c));
      LoopbackPeer::PumpFor([] { return false; }, 1);
    }
  }
  // Every whole message the game has sent, in order ("code=data" without the frame).
  QStringList SentMessages() {
    QStringList out;
    for (const QByteArray& line : peer->Received().split('\n')) {
      const int eq = line.indexOf('=');
      if (!line.startsWith("~M8/") || eq < 0) continue;
      out << QString::fromUtf8(line.mid(eq - 2).trimmed());
    }
    return out;
  }

  std::unique_ptr<LoopbackPeer> peer;
  QHash<QString, int> answers;
};

// "MA FALSE" and right behind it "MA TRUE": the peer no longer waits and then
// waits again. Taken the other way round, both sides waited for ever. At
// level 4 the "TRUE" comes in the same burst as the confirmation of the
// receipt for the "FALSE", while this side still waits for the receipt of
// its own move.
TEST_F(PeerOrder, AWaitOfThePeerThatEndsAndBeginsAgainIsTakenInOrder) {
  for (const bool pieces : {false, true}) {
    SCOPED_TRACE(pieces ? "in pieces" : "in one burst");
    InGame(4);
    Online.PeerWaiting = true;
    bool sentFalse = false, sentBurst = false, receipted = false;
    QByteArray seen;
    peer->onData = [&](const QByteArray& chunk) {
      seen += chunk;
      if (!sentFalse && seen.contains("%OR=PC/372/")) {
        sentFalse = true;
        peer->Send("~M8/1%MA=FALSE\r\n");
      }
      if (!sentBurst && seen.contains("~M8/1%xR=1\r\n") && sentFalse) {
        sentBurst = true;
        const QByteArray burst = "~M8/1%xZ=1\r\n~M8/2%MA=TRUE\r\n";
        if (pieces)
          SendInPieces(burst);
        else
          peer->Send(burst);
      }
      if (!receipted && seen.contains("~M8/2%xR=2\r\n")) {
        receipted = true;
        // The confirmation, and at last the receipt for this side's move.
        peer->Send("~M8/2%xZ=2\r\n~M8/1%xR=1\r\n");
      }
    };
    ASSERT_TRUE(IPSend(kMsgMove.code, "PC/372/"));
    ASSERT_TRUE(peer->PumpUntil([&] { return receipted && !Online.AwaitingReceipt && !Online.AwaitingConfirm; }))
        << seen.toStdString();
    EXPECT_TRUE(Online.PeerWaiting) << "the later message was acted on first";
    EXPECT_EQ(Online.ReceivedSeq, 2);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" / ").toStdString();
    EXPECT_TRUE(Online.OnlineGame);
  }
}

// The confirmation of this side's receipt is lost and the peer's next
// message follows: the peer sends it only once it had the receipt, so it
// stands for the confirmation, and both messages are acted on in order at
// once (the second waited behind the first, which waited for the lost
// confirmation until the link was given up). Every receipt names one number
// in its digit and its data.
TEST_F(PeerOrder, ThePeersNextMessageMakesGoodALostConfirmation) {
  InGame(4);
  bool followed = false, confirmed = false;
  QByteArray seen;
  peer->onData = [&](const QByteArray& chunk) {
    seen += chunk;
    if (!followed && seen.contains("~M8/1%xR=1\r\n")) {
      followed = true;  // the "xZ" for it is lost on the way
      peer->Send("~M8/2%MA=FALSE\r\n");
    }
    if (!confirmed && seen.contains("~M8/2%xR=2\r\n")) {
      confirmed = true;
      peer->Send("~M8/2%xZ=2\r\n");
    }
  };
  peer->Send("~M8/1%MA=TRUE\r\n");
  ASSERT_TRUE(
      peer->PumpUntil([&] { return confirmed && !Online.AwaitingConfirm && Online.ConfirmWaitCount == 0; }, 10000))
      << peer->Received().toStdString() << messages.join(" / ").toStdString();
  EXPECT_FALSE(Online.PeerWaiting) << "the later \"FALSE\" was taken after the \"TRUE\"";
  EXPECT_EQ(Online.ReceivedSeq, 2);
  EXPECT_TRUE(Online.OnlineGame);
  EXPECT_TRUE(messages.isEmpty()) << messages.join(" / ").toStdString();
  for (const QByteArray& line : peer->Received().split('\n')) {
    if (!line.contains("%xR=") && !line.contains("%xZ=")) continue;
    EXPECT_EQ(line.mid(4, 1), line.mid(line.indexOf('=') + 1).trimmed()) << line.toStdString();
  }
}

// A level-3 peer sends its messages without waiting for answers: a burst of
// them, whole or cut anywhere, is acted on message by message in order.
TEST_F(PeerOrder, ABurstOfMessagesIsActedOnInOrderHoweverItIsCut) {
  const QByteArray burst = "~M8/1%MA=FALSE\r\n~M8/2%MA=TRUE\r\n~M8/3%Dr=\r\n~M8/4%MA=FALSE\r\n~M8/5%MA=TRUE\r\n";
  for (const int cut : {0, 1, 7, 17, 40}) {
    SCOPED_TRACE(cut);
    InGame(3);
    if (cut == 0)
      peer->Send(burst);
    else
      for (int at = 0; at < burst.size(); at += cut) peer->Send(burst.mid(at, cut));
    ASSERT_TRUE(peer->PumpUntil([] { return Online.ReceivedSeq == 5 && !Online.InputBusy; }));
    EXPECT_TRUE(Online.PeerWaiting);
    EXPECT_TRUE(Online.PeerDealReady);
    EXPECT_TRUE(Online.OnlineGame);
    EXPECT_EQ(SentMessages().count("xR=5"), 1) << peer->Received().toStdString();
  }
}

// The host still waits for a guest, listening on its port, with nothing
// of a game begun.
void ExpectStillWaiting(int port) {
  EXPECT_FALSE(Online.OnlineGame);
  EXPECT_TRUE(Online.HostWaiting);
  EXPECT_EQ(Online.OnlineRole, 1);
  EXPECT_EQ(Online.ListenPort, port);
  EXPECT_EQ(PeerSocketStateNow(), kSocketListening);
  EXPECT_EQ(Game.PlayerHandCount, 0) << "nothing was dealt";
}

// A guest may only answer the host's rules; what only a host sends (its
// acceptance, its first deal, its refusals) turns the guest away: the
// waiting host neither skips its acceptance box nor deals.
TEST_F(PeerOrder, AGuestThatSendsWhatOnlyAHostSendsIsTurnedAway) {
  const char* const cases[] = {
      "~M8/OK=pc (127.0.0.1)Gina",                   // the host's acceptance
      "~M8/OK=pc (127.0.0.1)Gina~M8/DF=4102030405",  // and its first deal at once
      "~M8/DF=4102030405",                           // the first deal alone
      "~M8/DE=OK",                                   // the host's refusal
      "~M8/xL=4%Gina%~M8/OR=PC/372/",                // a move before any game
  };
  for (const char* bytes : cases) {
    SCOPED_TRACE(bytes);
    messages.clear();
    WaitingHostWithGuest();
    const int port = peer->Port();
    peer->Send(bytes);
    ASSERT_TRUE(peer->PumpUntil([&] { return peer->Closed(); })) << "the guest was kept";
    ExpectStillWaiting(port);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" / ").toStdString();
    EXPECT_FALSE(peer->Received().contains("OK=")) << "accepted: " << peer->Received().toStdString();
  }
}

// A guest takes only the host's messages: a host's answer to rules it never
// sent, or a second first deal in the middle of a game, ends the session
// as any fault of the peer.
TEST_F(PeerOrder, AHostThatSendsWhatOnlyAGuestSendsEndsTheSession) {
  struct Case {
    const char* bytes;
    bool game;
  } cases[] = {
      {"~M8/HC=pc (127.0.0.1)Hank", false}, {"~M8/NG=130/pc (127.0.0.1)Hank", false},  {"~M8/FS=OK", false},
      {"~M8/1%DF=4102030405\r\n", true},    {"~M8/1%HC=pc (127.0.0.1)Hank\r\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    messages.clear();
    if (c.game) {
      InGame(3, 2);
      Online.FirstDealMade = true;
    } else {
      peer = std::make_unique<LoopbackPeer>();
      Online.OnlineRole = 2;
    }
    peer->Send(c.bytes);
    ASSERT_TRUE(peer->PumpUntil([] { return Online.OnlineRole == 0; }));
    EXPECT_FALSE(Online.OnlineGame);
    ASSERT_EQ(messages.size(), 1) << messages.join(" / ").toStdString();
    EXPECT_TRUE(messages[0].startsWith("Duravozo - Offline|Your opponent's program sent a \""))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("out of turn")) << messages[0].toStdString();
    EXPECT_TRUE(peer->Received().contains("EX=OK")) << "the peer is told that this side leaves";
  }
}

// The host's player is asked about a guest that leaves (or breaks the
// protocol) before the answer: the question closes, the guest is not
// accepted, the player is told, and the host goes on waiting.
TEST_F(PeerOrder, AGuestThatGoesWhileTheHostDecidesIsNotAccepted) {
  struct Case {
    const char* name;
    QByteArray bytes;  // what the guest does while the box is up ("" closes)
    const char* told;
  } cases[] = {
      {"leaves", "", "Waiting As Host|Your guest has left.\r\n\r\nYou are still connected as a waiting host."},
      {"breaks the protocol", "~M8/O1=x",
       "Waiting As Host|Your opponent's program sent a message that is not well formed, which this game cannot "
       "accept.\r\n\r\nYou are still connected as a waiting host."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    WaitingHostWithGuest();
    const int port = peer->Port();
    bool asked = false;
    SetMessageResponder([&](const QString& text, const QString& title) {
      messages << title + "|" + text;
      if (title != "Duravozo - Guest Acceptance") return 0;
      asked = true;
      // The player takes a while; the guest does not wait.
      if (c.bytes.isEmpty())
        peer.reset();
      else
        peer->Send(c.bytes);
      LoopbackPeer::PumpFor([] { return Online.OnlineRole == 1 && PeerSocketStateNow() == kSocketListening; });
      return 3;  // "Accept", too late
    });
    peer->Send("~M8/HC=pc (127.0.0.1:54001)Gina");
    ASSERT_TRUE(LoopbackPeer::PumpFor([&] { return asked && PeerSocketStateNow() == kSocketListening; }));
    LoopbackPeer::PumpFor([] { return false; }, 50);
    ExpectStillWaiting(port);
    EXPECT_TRUE(messages.contains(c.told)) << messages.join(" / ").toStdString();
    if (peer) {
      EXPECT_FALSE(peer->Received().contains("OK=")) << peer->Received().toStdString();
    }
  }
}

// A client that connects and says nothing, or only the start of a message,
// is given the time any wait of the link gives, then turned away; a guest
// that has spoken may take its time over the rules.
TEST_F(PeerOrder, ASilentClientIsTurnedAwayAfterAMinute) {
  std::uint32_t now = 5000;
  platform::SetTickSource([&] { return now; });
  struct Case {
    const char* bytes;
    bool turnedAway;
  } cases[] = {{"", true}, {"~M", true}, {"~M8/xL=4%Gina%~M8/PF=Y130", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    WaitingHostWithGuest();
    const int port = peer->Port();
    if (*c.bytes) peer->Send(c.bytes);
    LoopbackPeer::PumpFor([] { return false; }, 100);
    now += kSilentPeerLimitMs - 1000;
    LoopbackPeer::PumpFor([] { return false; }, 50);
    EXPECT_FALSE(peer->Closed()) << "turned away too soon";
    now += 2000;
    const bool closed = peer->PumpUntil([&] { return peer->Closed(); }, c.turnedAway ? 5000 : 300);
    EXPECT_EQ(closed, c.turnedAway);
    if (c.turnedAway) ExpectStillWaiting(port);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" / ").toStdString();
  }
}

}  // namespace
