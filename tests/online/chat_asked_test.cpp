// The chat window asked for while the peer's move is being taken cannot open
// in the middle of it: it opens as soon as the move is down and the table is
// handed back to the player, not only after the player's own next move.

#include <QTimer>

#include "foundation/app/message_box.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "online/online_state.h"
#include "online/peer_events.h"
#include "online/session_hooks.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/engine/opponent.h"
#include "rules/scoring/scoring_state.h"
#include "tests/online/link_fixtures.h"
#include "tests/support/test_support.h"

namespace {

// The online window's chat as the link opens it: only counted here.
class ChatCountingHooks : public LinkOnlyHooks {
 public:
  explicit ChatCountingHooks(int& opened) : opened_(opened) {}
  void OpenChatWindow() override { ++opened_; }

 private:
  int& opened_;
};

class ChatAsked : public PeerMoveTest {
 protected:
  std::unique_ptr<OnlineSessionHooks> Hooks() override { return std::make_unique<ChatCountingHooks>(opened); }

  int opened = 0;
};

}  // namespace

TEST_F(ChatAsked, AChatAskedForWhileThePeersCardIsTakenOpensOnceItIsDown) {
  InGame();
  const CardCode king = MakeCard(2, 13), five = MakeCard(1, 5);
  Game.RoundPhase = kPhasePlay;
  Game.RoundStarter = kPlayerSide;
  LayHands({MakeCard(4, 2)}, {king, MakeCard(4, 9)});
  LayPile({static_cast<CardCode>(five + 2)});
  Game.CountStart = 1;
  ResetScoringState();
  Game.WhoseTurn = kOpponentSide;
  Game.OpponentTask = kTaskPlay;
  Game.PlayStatus = kStatusOpponentActs;
  // The peer's card is shown for its moment before it is laid.
  Options.QuickDisplayNow = 0;
  // The peer lays its king when this side says it waits for its move.
  peer->onData = [this, king](const QByteArray& chunk) {
    if (!chunk.contains(QByteArray(kMsgAwaitingMove.code) + "=TRUE")) return;
    peer->Send(WireMessage(kMsgMove, 1, "PC/" + QByteArray::number(king + 1) + "/"));
  };
  // The player asks for the chat (Online > Chat Window) while the card is taken.
  int openedWhenAsked = -1;
  QTimer ask;
  ask.setInterval(0);
  QObject::connect(&ask, &QTimer::timeout, [&] {
    if (openedWhenAsked >= 0 || !Online.OnlineReceiving) return;
    ClickOnlineChat();
    openedWhenAsked = opened;
  });
  ask.start();
  OpponentsTurn();
  ask.stop();
  ASSERT_GE(openedWhenAsked, 0) << "the peer's card was never seen being taken";
  EXPECT_EQ(openedWhenAsked, 0) << "no window opens in the middle of the peer's move";
  EXPECT_EQ(Game.PlayedCount, 2) << "the peer's card is down";
  EXPECT_EQ(Game.PlayStatus, kStatusPlayerActs) << "the table is the player's again";
  EXPECT_EQ(opened, 1) << "the chat window opens when the move is done";
  EXPECT_FALSE(Online.ChatPending);
  EXPECT_TRUE(Online.OnlineGame) << messages.join(" / ").toStdString();
}
