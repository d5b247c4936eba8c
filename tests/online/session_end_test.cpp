// The end of an online session from either side: this side's leave waits
// for a move under way, the session's end is only marked where it is found
// (the online game stays on the table while what is under way unwinds), it
// is told once, and the link is reset and the offline table laid back only
// from the event loop.

#include "foundation/app/app_state.h"
#include "foundation/app/message_box.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/preferences_io.h"
#include "online/online_state.h"
#include "online/peer_dispatch.h"
#include "online/session_hooks.h"
#include "online/session_view.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "rules/engine/peer_messages.h"
#include "shell/app/layer_services.h"
#include "tests/support/test_support.h"

namespace {

class SessionEnd : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SetMessageResponder([this](const QString& text, const QString& title) {
      messages << title + "|" + text;
      return 0;
    });
    peer = std::make_unique<LoopbackPeer>();
    Online.OnlineRole = 1;
    Online.OnlineGame = true;
  }
  void TearDown() override {
    peer.reset();
    GameTest::TearDown();
  }
  void Receive(const QString& code, const QString& data) {
    Online.ReceivedCode = code;
    Online.ReceivedData = data;
    Online.InputBusy = true;
    IPDataReceived();
  }
  std::unique_ptr<LoopbackPeer> peer;
};

const char* const kDisconnected = "Duravozo - Offline|Your opponent has disconnected.\r\n\r\nYou are no longer online.";

TEST_F(SessionEnd, LeavingDuringThePlayersMoveWaitsForTheMoveToEnd) {
  // The game under way set the player's own aside: its put-back tells of it.
  class PutBackThatTells : public OnlineSessionHooks {
    bool RestoreOfflineGame() override {
      ShowMessage("Your offline game has been restored.", 1, "OK", "", "", "", 1, "Duravozo - Resuming Offline Game");
      return true;
    }
  };
  SetOnlineSessionHooks(std::make_unique<PutBackThatTells>());
  Game.MustWait = true;
  Game.PlayStatus = 4;
  IPLinkPrepareDrop(true);
  EXPECT_EQ(Online.DropPending, 1);
  EXPECT_EQ(Options.NoAnimation, -1) << "the rest of the move runs at full speed";
  EXPECT_TRUE(Online.OnlineGame);
  EXPECT_TRUE(peer->Received().isEmpty()) << "nothing is sent yet";

  ClearMustWait();  // the move has ended
  EXPECT_TRUE(Online.SessionEnding);
  EXPECT_TRUE(Online.OnlineGame) << "the code that ended the move goes on with the online game";
  EXPECT_TRUE(peer->PumpUntil([&] { return peer->Received() == "~M8/EX=OK"; })) << peer->Received().toStdString();
  ASSERT_TRUE(LoopbackPeer::PumpFor([] { return Online.OnlineRole == 0; }));
  EXPECT_FALSE(Online.SessionEnding);
  EXPECT_FALSE(Online.OnlineGame);
  EXPECT_EQ(Online.OnlineRole, 0);
  EXPECT_EQ(Online.DropPending, 0);
  EXPECT_EQ(PeerSocketStateNow(), kSocketClosed);
  EXPECT_EQ(messages, QStringList{"Duravozo - Resuming Offline Game|Your offline game has been restored."})
      << "a game was on: its restoring message stands in for the end's";
}

// A session that ends before any game was set aside (the guest's host
// leaves while the first deal is asked about) gives nothing back of its own:
// the hurry of the move is the session's all the same.
TEST_F(SessionEnd, TheHurryOfTheLastMoveLeavesThePlayersDrawingPreferencesAsTheyWere) {
  Records.PlayerName = "Tester";
  Options.QuickDisplay = Options.NoAnimation = Options.QuickDeal = 0;
  Online.OnlineRole = 2;
  Game.MustWait = true;
  Game.PlayStatus = 4;
  IPLinkPrepareDrop(true);
  EXPECT_TRUE(Options.QuickDisplay && Options.NoAnimation && Options.QuickDeal) << "the move ends at full speed";
  SaveOptions();  // a save while the move hurries
  EXPECT_TRUE(Options.NoAnimation) << "the save leaves the hurry in force";
  ClearMustWait();
  ASSERT_TRUE(LoopbackPeer::PumpFor([] { return Online.OnlineRole == 0; }));
  EXPECT_FALSE(Options.QuickDisplay || Options.NoAnimation || Options.QuickDeal) << "the player's own values are back";
  Options.NoAnimation = Options.QuickDeal = Options.QuickDisplay = -1;
  ReadOptions();
  EXPECT_FALSE(Options.QuickDisplay || Options.NoAnimation || Options.QuickDeal)
      << "the settings file holds the player's own values";
}

TEST_F(SessionEnd, LeavingWhileTheOpponentIsToActEndsAtOnce) {
  Game.MustWait = true;
  Game.PlayStatus = kStatusOpponentActs;
  IPLinkPrepareDrop(true);
  EXPECT_EQ(Online.DropPending, 0);
  EXPECT_TRUE(Online.SessionEnding);
  EXPECT_TRUE(peer->PumpUntil([&] { return peer->Received() == "~M8/EX=OK"; }));
  ASSERT_TRUE(LoopbackPeer::PumpFor([] { return Online.OnlineRole == 0; }));
  EXPECT_FALSE(Online.OnlineGame);
}

TEST_F(SessionEnd, AWaitingHostThatLeavesIsToldItIsOffline) {
  Online.OnlineGame = false;
  Online.HostWaiting = true;
  IPLinkPrepareDrop(true);
  EXPECT_TRUE(peer->Received().isEmpty()) << "no game: no \"EX\"";
  EXPECT_FALSE(Online.HostWaiting);
  EXPECT_EQ(messages, QStringList{"Duravozo - Offline|You are no longer online."});
}

TEST_F(SessionEnd, ThePeersLeavingIsToldOnceAndWaitsForAMoveUnderWay) {
  Game.MustWait = true;
  Receive(kMsgLeaving.code, "OK");
  EXPECT_EQ(messages, QStringList{kDisconnected});
  EXPECT_TRUE(Online.SessionEnding);
  EXPECT_TRUE(Online.OnlineGame) << "the online game stays while the move unwinds";
  EXPECT_EQ(PeerSocketStateNow(), kSocketClosed) << "nothing more is read or sent";
  Receive(kMsgLeaving.code, "OK");
  EXPECT_EQ(messages.size(), 1) << "told once per connection";
  ClearMustWait();
  EXPECT_TRUE(Online.OnlineGame) << "the end of the move does not put the offline game back";
  ASSERT_TRUE(LoopbackPeer::PumpFor([] { return Online.OnlineRole == 0; }));
  EXPECT_FALSE(Online.OnlineGame);
}

TEST_F(SessionEnd, TheHostsRefusalsAreNamed) {
  Online.OnlineRole = 2;
  Online.OnlineGame = false;
  Receive(kMsgWrongGame.code, "~M7");
  EXPECT_EQ(messages.last(),
            "Duravozo - Game Mismatch|The host is not waiting for a Duravozo player.\r\n\r\nYou are not online.");
  peer = std::make_unique<LoopbackPeer>();
  Online.OnlineRole = 2;
  Receive(kMsgHostDeclines.code, "OK");
  EXPECT_EQ(messages.last(), "Duravozo - Offline|The host party has declined.\r\n\r\nYou are not online.");
  EXPECT_EQ(Online.OnlineRole, 0);
}

// The online layer speaks through its own view, each notice before its box.
TEST_F(SessionEnd, TheRefusalsAreSpokenThroughTheSessionsView) {
  struct Spy : SessionView {
    QStringList* log;
    explicit Spy(QStringList* l) : log(l) {}
    void SpeakOut(int voice, const QString& text) override { *log << QString("%1:%2").arg(voice).arg(text); }
  };
  QStringList events;
  Spy spy(&events);
  InstallSessionView(&spy);
  SetMessageResponder([&](const QString& text, const QString&) {
    events << "box:" + text.section("\r\n", 0, 0);
    return 0;
  });
  Online.OnlineRole = 2;
  Online.OnlineGame = false;
  Receive(kMsgWrongGame.code, "~M7");
  peer = std::make_unique<LoopbackPeer>();
  Online.OnlineRole = 2;
  Receive(kMsgHostDeclines.code, "OK");
  InstallRecordsAndOnlineServices();
  EXPECT_EQ(events, QStringList({"0:Wrong game.", "box:The host is not waiting for a Duravozo player.",
                                 "0:Your opponent has declined.", "box:The host party has declined."}));
}

TEST_F(SessionEnd, ThePeerClosingTheSocketEndsTheSession) {
  peer.reset();  // the other game's socket closes
  ASSERT_TRUE(LoopbackPeer::PumpFor([] { return Online.OnlineRole == 0; }));
  EXPECT_EQ(messages, QStringList{kDisconnected});
  EXPECT_FALSE(Online.OnlineGame);
}

}  // namespace
