// The peer link over a real loopback connection: the bytes of each message at
// each level, receipts, confirmations and resends with their timing (on a
// replaced clock), repeats and stale messages, messages split or joined by
// TCP, and messages that break the protocol.

#include <QRegularExpression>
#include <QSet>

#include "foundation/app/app_state.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "online/online_state.h"
#include "online/payloads.h"
#include "online/peer_dispatch.h"
#include "online/session_hooks.h"
#include "platform/core/event_pump.h"
#include "rules/engine/game_state.h"
#include "rules/engine/peer_messages.h"
#include "rules/scoring/scoring_state.h"
#include "tests/support/test_support.h"

namespace {

class PeerLink : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SetMessageResponder([this](const QString& text, const QString& title) {
      messages << title + "|" + text;
      return 0;
    });
  }
  void TearDown() override {
    platform::SetTickSource({});
    peer.reset();
    GameTest::TearDown();
  }
  // An online game at the level the first deal agrees (4: numbers, CR LF,
  // receipts, confirmations).
  void Connect(int level = 0) {
    // A session that a case before ended is torn down first.
    EXPECT_TRUE(LoopbackPeer::PumpFor([] { return !Online.SessionEnding; }));
    peer = std::make_unique<LoopbackPeer>();
    Online.OnlineRole = 1;
    Online.OnlineGame = true;
    Online.ProtocolLevel = level;
    if (level >= 3) Online.MessageTerminator = "\r\n";
  }
  // The clock moves on step ms at each reading.
  void FakeClock(std::uint32_t step) {
    platform::SetTickSource([this, step] { return tick += step; });
  }
  int Count(const QByteArray& what) { return static_cast<int>(peer->Received().count(what)); }
  // The session that ended has been torn down: that comes from the event loop.
  static bool TornDown() {
    return LoopbackPeer::PumpFor([] { return !Online.SessionEnding && !Online.OnlineGame; });
  }

  std::unique_ptr<LoopbackPeer> peer;
  std::uint32_t tick = 1000;
};

TEST_F(PeerLink, FramesCarryTheMarkerDigitCodeDataAndTerminatorByLevel) {
  Connect(0);
  EXPECT_TRUE(IPSend(kMsgMove.code, "x"));
  EXPECT_TRUE(Online.AwaitingReply) << "an action waits for its acknowledgement below level 2";
  EXPECT_TRUE(peer->PumpUntil([&] { return peer->Received() == "~M8/OR=x"; }));

  Online.ProtocolLevel = 4;
  Online.MessageTerminator = "\r\n";
  EXPECT_EQ(FrameMessage(kMsgMove.code, 1, "x"), QByteArray("~M8/1%OR=x\r\n"));
  Online.ProtocolLevel = 2;
  Online.MessageTerminator.clear();
  EXPECT_EQ(FrameMessage(kMsgMove.code, 7, "x"), QByteArray("~M8/7%OR=x"));
}

TEST_F(PeerLink, TheTenthNumberedMessageCarriesOneAndTakesItsResendSlot) {
  Connect(3);
  for (int i = 1; i <= 10; ++i) IPSend(kMsgChat.code, QString("line %1").arg(i));
  EXPECT_EQ(Online.SentSeq, 1);
  EXPECT_EQ(Online.ResendData[1], "line 10");
  EXPECT_EQ(Online.ResendData[2], "line 2");
  EXPECT_TRUE(peer->PumpUntil([&] { return Count("\r\n") == 10; }));
  EXPECT_TRUE(peer->Received().endsWith("~M8/1%CV=line 10\r\n"));
}

TEST_F(PeerLink, ControlMessagesAndAcknowledgements) {
  Connect(2);
  Online.ReceivedSeq = 3;
  Online.SentSeq = 5;
  Online.AwaitingReceipt = true;
  EXPECT_TRUE(IPSend(kMsgAcknowledge.code, "OK")) << "from level 2 receipts stand in for it";
  IPSend(kMsgReceipt.code, "3");
  EXPECT_EQ(Online.SentSeq, 5) << "a receipt takes no number of its own";
  EXPECT_TRUE(Online.AwaitingReceipt) << "a receipt leaves the wait for this side's own message alone";
  EXPECT_TRUE(peer->PumpUntil([&] { return peer->Received() == "~M8/3%xR=3"; })) << peer->Received().toStdString();

  // With the socket closed nothing goes out and nothing is noted as sent.
  IPReset();
  Online.ProtocolLevel = 0;
  const QString last = Online.LastSentCode;
  EXPECT_TRUE(IPSend(kMsgDealSeed.code, "5"));
  EXPECT_EQ(Online.LastSentCode, last);
}

TEST_F(PeerLink, ResendingTakesTheSameDigit) {
  Connect(2);
  Online.SentSeq = 9;
  IPSend(kMsgDealSeed.code, "42");
  EXPECT_EQ(Online.SentSeq, 1);
  IPResendData();
  EXPECT_EQ(Online.SentSeq, 1);
  EXPECT_TRUE(peer->PumpUntil([&] { return peer->Received() == "~M8/1%DN=42~M8/1%DN=42"; }))
      << peer->Received().toStdString();
}

TEST_F(PeerLink, AReceiptIsConfirmedAndMarksTheActionDelivered) {
  Connect(4);
  peer->onData = [&](const QByteArray& chunk) {
    if (chunk.contains("%OR=")) peer->Send("~M8/1%xR=1\r\n");
  };
  IPSend(kMsgMove.code, "PC/372/");
  EXPECT_FALSE(Online.AwaitingReceipt);
  EXPECT_TRUE(Online.ActionDelivered);
  EXPECT_TRUE(peer->PumpUntil([&] { return peer->Received() == "~M8/1%OR=PC/372/\r\n~M8/1%xZ=1\r\n"; }))
      << peer->Received().toStdString();
  EXPECT_GE(Online.BestRoundTripTime, 0);
}

TEST_F(PeerLink, ASilentPeerGetsResendsOnTimeThenTheLinkIsGivenUp) {
  Connect(4);
  FakeClock(20);
  const std::uint32_t start = tick;
  IPSend(kMsgMove.code, "GO/0/");
  // The wait is over: the box was shown and the session ended in order.
  ASSERT_FALSE(messages.isEmpty());
  EXPECT_TRUE(messages.contains(
      "Connection Timed Out|Your opponent's computer has not responded\r\nto repeated attempts to verify the "
      "connection\r\nduring the past 60 seconds.\r\n\r\nYou are no longer online."));
  EXPECT_TRUE(TornDown());
  EXPECT_EQ(Online.OnlineRole, 0);
  EXPECT_EQ(PeerSocketStateNow(), kSocketClosed);
  // One send and 149 resends: the first after 1200 ms, then one every 400 ms.
  const QList<std::uint32_t>& at = peer->arrivalTicks;
  EXPECT_EQ(Count("~M8/1%OR=GO/0/\r\n"), 150);
  ASSERT_GE(at.size(), 3);
  EXPECT_NEAR(static_cast<double>(at[1] - start), 1200, 250);
  EXPECT_NEAR(static_cast<double>(at.back() - at[1]) / (at.size() - 2), 400, 40);
  EXPECT_TRUE(peer->Received().contains("~M8/2%EX=OK\r\n")) << "the peer is told";
}

TEST_F(PeerLink, ReceiptTimingFollowsTheMeasuredRoundTrip) {
  const struct { int rtt, interval, limit; } cases[] = {{0, 400, 150}, {350, 700, 85}, {2000, 1000, 60}};
  for (const auto& c : cases) {
    Connect(4);
    FakeClock(25);
    Online.RoundTripTime = c.rtt;
    const std::uint32_t start = tick;
    IPSend(kMsgDealSeed.code, "7");
    const QList<std::uint32_t>& at = peer->arrivalTicks;
    EXPECT_EQ(Count("%DN=7\r\n"), c.limit) << c.rtt;
    ASSERT_GE(at.size(), 2);
    EXPECT_NEAR(static_cast<double>(at[1] - start), 3 * c.interval, 300) << c.rtt;
    EXPECT_NEAR(static_cast<double>(at.back() - at[1]) / (at.size() - 2), c.interval, c.interval / 10) << c.rtt;
    platform::SetTickSource({});
  }
}

TEST_F(PeerLink, AReceivedMessageIsReceiptedConfirmedAndNotTakenTwice) {
  Connect(4);
  peer->onData = [&](const QByteArray& chunk) {
    if (chunk.contains("%xR=")) peer->Send("~M8/" + chunk.mid(4, 1) + "%xZ=" + chunk.mid(4, 1) + "\r\n");
  };
  Online.PeerWaiting = true;
  peer->Send("~M8/1%OR=PC/372/\r\n");
  ASSERT_TRUE(peer->PumpUntil([&] { return Online.PeerAction == "PC/372/" && !Online.AwaitingConfirm; }));
  EXPECT_EQ(Online.ReceivedSeq, 1);

  // The same message again (our receipt was lost): answered, not taken.
  Online.PeerAction.clear();
  peer->ClearReceived();
  peer->Send("~M8/1%OR=PC/372/\r\n");
  ASSERT_TRUE(peer->PumpUntil([&] { return peer->Received().contains("~M8/1%xR=1\r\n"); }));
  EXPECT_TRUE(Online.PeerAction.isEmpty());

  // Out of order: dropped without an answer. The next one is taken.
  peer->ClearReceived();
  peer->Send("~M8/3%MA=FALSE\r\n~M8/2%MA=FALSE\r\n");
  ASSERT_TRUE(peer->PumpUntil([&] { return !Online.PeerWaiting; }));
  EXPECT_EQ(Online.ReceivedSeq, 2);
  EXPECT_FALSE(peer->Received().contains("xR=3"));
}

TEST_F(PeerLink, MessagesSplitOrJoinedByTcpAreEachTakenWhole) {
  Connect(3);
  peer->Send("~M8/1%OR=PC/3");
  peer->PumpUntil([] { return false; }, 100);
  EXPECT_TRUE(Online.PeerAction.isEmpty()) << "half a message is held";
  EXPECT_TRUE(Online.PartialPending);
  peer->Send("72/\r\n~M8/2%Dr=\r\n~M8/3%Dp=0\r\n");
  ASSERT_TRUE(peer->PumpUntil([] { return Online.PeerDealPending; }));
  EXPECT_EQ(Online.PeerAction, "PC/372/");
  EXPECT_TRUE(Online.PeerDealReady) << "every whole message of a chunk is taken";
  EXPECT_FALSE(Online.PartialPending);

  // Below level 3 a message without terminator is taken once the text is quiet.
  Connect(0);
  peer->Send("~M8/DN=12");
  peer->PumpUntil([] { return false; }, 10);
  peer->Send("345");
  ASSERT_TRUE(peer->PumpUntil([] { return Game.OnlineSeed != 0; }));
  EXPECT_EQ(Game.OnlineSeed, 12345);
}

// While the levels switch after the first deal, a numbered message of a peer
// that ends its messages with CR LF waits for its end however long the pause
// inside it: taken cut short, it ended the session as not well formed.
TEST_F(PeerLink, ASplitMessageWaitsForItsEndWhileTheLevelsSwitch) {
  Connect(4);
  Online.PeerLevel = 4;
  Online.LevelSwitching = true;
  peer->onData = [&](const QByteArray& chunk) {
    if (chunk.contains("%xR=")) peer->Send("~M8/" + chunk.mid(4, 1) + "%xZ=" + chunk.mid(4, 1) + "\r\n");
  };
  Online.PeerWaiting = true;
  peer->Send("~M8/1");
  peer->PumpUntil([] { return false; }, 150);
  EXPECT_TRUE(Online.OnlineGame) << messages.join(" / ").toStdString();
  EXPECT_TRUE(Online.PartialPending) << "the head is held";
  peer->Send("%OR=PC/372/\r\n");
  ASSERT_TRUE(peer->PumpUntil([] { return Online.PeerAction == "PC/372/" && !Online.AwaitingConfirm; }));
  EXPECT_TRUE(messages.isEmpty()) << messages.join(" / ").toStdString();
  Online.LevelSwitching = false;
}

TEST_F(PeerLink, RepeatsAtTheHeadOfTheInputAreStripped) {
  Online.MessageTerminator = "\r\n";
  EXPECT_EQ(IPDupStrip("A\r\nA\r\nB\r\n"), QByteArray("A\r\nB\r\n"));
  EXPECT_EQ(IPDupStrip("A\r\nB\r\nA\r\n"), QByteArray("A\r\nB\r\nA\r\n"));
  EXPECT_EQ(IPDupStrip("A\r\nA\r\n"), QByteArray("A\r\n"));
  Online.MessageTerminator.clear();
  EXPECT_EQ(IPDupStrip("AA"), QByteArray("AA")) << "no terminator: returned as it is";
}

TEST_F(PeerLink, MessagesThatBreakTheProtocolEndTheLinkWithAClearMessage) {
  const char* cases[] = {
      "~M8/1%O1=x\r\n",                                      // a code that is no two letters
      "~M8/0%OR=GO/0/\r\n",                                  // a data message without a digit
      "~M8/1%DN=12ab\r\n",                                   // a seed that is no number
      "~M8/1%OR=PC/999/\r\n",                                // no such card
      "~M8/1%OR=XX/0/\r\n",                                  // no such action
      "~M8/1%PG=sF/99/2/0/11/1/2/3/4/5/6/7/8/9/10/11&\r\n",  // eleven cards
      "~M8/1%PG=sF/99/40/0/2/50/230&\r\n",                   // points out of range
      "~M8/1%DN=12\x01"
      "3\r\n",      // a control character (a chat line loses it)
      "hello\r\n",  // no message at all
  };
  for (const char* bytes : cases) {
    Connect(3);
    Online.OnlineRole = 2;
    messages.clear();
    peer->Send(bytes);
    ASSERT_TRUE(peer->PumpUntil([] { return PeerSocketStateNow() == kSocketClosed; })) << bytes;
    EXPECT_TRUE(TornDown()) << bytes;
    ASSERT_EQ(messages.size(), 1) << bytes;
    EXPECT_TRUE(messages[0].startsWith("Duravozo - Offline|Your opponent's program sent "))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].endsWith("You are no longer online.")) << bytes;
  }
  // Held text of a move that never ends (a chat line that long is cut instead).
  Connect(3);
  peer->Send("~M8/1%OR=" + QByteArray(5000, 'a'));
  ASSERT_TRUE(peer->PumpUntil([] { return PeerSocketStateNow() == kSocketClosed; }));
}

TEST_F(PeerLink, RulesFromThePeerNeedOneDealSizeAndOneGameLength) {
  EXPECT_EQ(ParsePrefsData("Y130"), 130);
  for (const char* bad : {"Y3", "Y128", "Y2", "Y130x", "130", "Y-130", "Y1048706"})
    EXPECT_FALSE(ParsePrefsData(bad)) << bad;
  EXPECT_EQ(ParseSeed("1234567890"), 1234567890.0);
  EXPECT_EQ(ParseSeed("DN=77"), 77.0);
  for (const char* bad : {"", "0", "-5", "1e9", "99999999999999999"}) EXPECT_FALSE(ParseSeed(bad)) << bad;
}

// The chat: a line that holds a message's marker arrives as chat.
class RecordingHooks : public OnlineSessionHooks {
 public:
  QStringList* lines;
  explicit RecordingHooks(QStringList* l) : lines(l) {}
  void ChatUpdate(int who, const QString& text) override { *lines << QString::number(who) + ":" + text; }
};

TEST_F(PeerLink, AChatLineHoldingAMarkerTravelsAsChat) {
  QStringList lines;
  SetOnlineSessionHooks(std::make_unique<RecordingHooks>(&lines));
  Connect(3);
  const QString line = "look ~M8/1%OR=PC/372/ here\r\nnext";
  IPSend(kMsgChat.code, line);
  ASSERT_TRUE(peer->PumpUntil([&] { return peer->Received().endsWith("\r\n"); }));
  EXPECT_EQ(Count("~M8"), 1) << peer->Received().toStdString();
  // Sent back, it arrives as the same words, on one line.
  peer->Send(peer->Received());
  ASSERT_TRUE(peer->PumpUntil([&] { return !lines.isEmpty(); }));
  EXPECT_EQ(lines[0], "2:look ~M8/1%OR=PC/372/ here  next");
  EXPECT_TRUE(Online.PeerAction.isEmpty());
}

class PeerPayloads : public GameTest {};

TEST_F(PeerPayloads, ScoreClaimsAreReadIntoCheckedItems) {
  Online.PeerScores = "sF/3/2/0/2/50/230&sP/3/2/0/2/50/180&";
  ASSERT_TRUE(HoldOnlineOppPeggings());
  EXPECT_EQ(Online.OnlineOppPeggings[0].NumCards, 2);
  EXPECT_EQ(Online.OnlineOppPeggings[1].Kind, 4);
  EXPECT_EQ(Online.OnlineOppPeggings[2].Kind, 7);
  EXPECT_EQ(Online.OnlineOppPeggings[2].Card(2), 180);
  EXPECT_EQ(Online.OnlineOppPeggings[1].Side, kOpponentSide);
  EXPECT_EQ(Scoring.PegScores[4], 2);
  EXPECT_EQ(Scoring.PegScores[7], 2);

  // A record without its closing "&" is no record; each item starts fresh.
  Online.PeerScores = "sS/99/3/0/3/40/50/60&sF/99/2/0/2";
  ASSERT_TRUE(HoldOnlineOppPeggings());
  EXPECT_EQ(Online.OnlineOppPeggings[0].NumCards, 1);
  EXPECT_EQ(Online.OnlineOppPeggings[1].NumCards, 3);

  Online.PeerScores = "sQ/99/2/0/2/50/230&";
  EXPECT_FALSE(HoldOnlineOppPeggings());
  EXPECT_EQ(Online.OnlineOppPeggings[0].NumCards, 0) << "nothing of a refused claim is kept";
}

// The table of the link's codes: each is two characters, and no two messages
// (nor two moves of a "OR") share one, so the receiver's tests by code are
// each for one message.
TEST(PeerCodes, EachCodeIsTwoCharactersAndNamesOneMessage) {
  for (const auto& table : {QList<const PeerCode*>(std::begin(kPeerMessages), std::end(kPeerMessages)),
                            QList<const PeerCode*>(std::begin(kPeerMoves), std::end(kPeerMoves))}) {
    QSet<QString> seen;
    for (const PeerCode* entry : table) {
      const QString code = entry->code;
      EXPECT_EQ(code.size(), 2) << code.toStdString();
      EXPECT_FALSE(seen.contains(code)) << code.toStdString() << " twice";
      EXPECT_TRUE(QString(entry->carries).size() > 0) << code.toStdString();
      seen.insert(code);
    }
  }
}

TEST_F(PeerPayloads, CardListsAndActions) {
  EXPECT_EQ(ParseOLCardStr("110/340/"), (QList<int>{110, 340}));
  EXPECT_EQ(ParseOLCardStr("/110/340/"), (QList<int>{110, 340}));
  EXPECT_EQ(ParseOLCardStr("/110/x/340/"), (QList<int>{110}));
  for (const char* good : {"EC/110/340/", "PC/372/", "GO/0/", "SH/7/", "SC/12/", "MU/0/", "NM/0/"})
    EXPECT_TRUE(ParsePlayerAction(good)) << good;
  for (const char* bad : {"EC/110/340", "PC/372/11/", "GO/1/", "SH/-1/", "PC/5/", "EC//", "OR/0/"})
    EXPECT_FALSE(ParsePlayerAction(bad)) << bad;
}

}  // namespace
