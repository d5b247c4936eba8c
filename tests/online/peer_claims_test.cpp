// The peer's claims arrive as its "PG" message before the move they go with,
// as real bytes on the link, and are scored from their own cards: a claim
// worth what its cards hold is pegged, one worth more (a fifteen that adds up
// to eleven, a twelve-point pair of one card, a pair of two ranks in the show)
// is refused like any illegal move and ends the session.

#include "foundation/app/message_box.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "online/online_state.h"
#include "online/peer_moves.h"
#include "online/session_hooks.h"
#include "records/records_state.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/engine/opponent.h"
#include "rules/scoring/scoring_state.h"
#include "tests/online/link_fixtures.h"
#include "tests/support/test_support.h"

namespace {

class PeerClaims : public PeerMoveTest {
 protected:
  // The peer's claim and action, sent in one burst when this side waits for it.
  void PeerAnswers(const QByteArray& claim, const QByteArray& action) {
    peer->onData = [this, claim, action](const QByteArray& chunk) {
      if (!chunk.contains(QByteArray(kMsgAwaitingMove.code) + "=TRUE")) return;
      QByteArray burst;
      int digit = 0;
      if (!claim.isEmpty()) burst += WireMessage(kMsgScoreClaim, ++digit, claim);
      burst += WireMessage(kMsgMove, ++digit, action);
      peer->Send(burst);
    };
  }
  static QByteArray Code(CardCode card) { return QByteArray::number(card); }
};

const char* const kRefused = "a claim worth more than its cards hold";

}  // namespace

// The play: the peer lays a king on what is on the pile and claims with it.
TEST_F(PeerClaims, ClaimsInThePlayAreScoredFromTheirCards) {
  const CardCode king = MakeCard(2, 13), kingB = MakeCard(3, 13), ace = MakeCard(1, 1), five = MakeCard(1, 5);
  struct Case {
    const char* name;
    CardCode onPile;
    QByteArray claim;
    int pegged;  // -1: refused
  } cases[] = {
      {"a fifteen", five, "sF/1/2/0/2/" + Code(king + 1) + "/" + Code(five + 2) + "&", 2},
      {"a fifteen of eleven", ace, "sF/1/2/0/2/" + Code(king + 1) + "/" + Code(ace + 2) + "&", -1},
      {"a pair", kingB, "sP/1/2/0/2/" + Code(king + 1) + "/" + Code(kingB + 2) + "&", 2},
      {"a pair royal of a pair", kingB, "sP/1/6/0/2/" + Code(king + 1) + "/" + Code(kingB + 2) + "&", -1},
      {"a pair of one card", kingB, "sP/1/12/0/2/" + Code(king + 1) + "/" + Code(king + 1) + "&", -1},
      {"a pair claimed twice", kingB,
       "sP/1/2/0/2/" + Code(king + 1) + "/" + Code(kingB + 2) + "&sP/1/2/0/2/" + Code(kingB + 2) + "/" +
           Code(king + 1) + "&",
       -1},
      {"a pair of cards not on the pile", five, "sP/1/2/0/2/" + Code(king + 1) + "/" + Code(kingB + 2) + "&", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    InGame();
    Game.RoundPhase = kPhasePlay;
    Game.RoundStarter = kPlayerSide;
    LayHands({MakeCard(4, 2)}, {king, MakeCard(4, 9)});
    LayPile({static_cast<CardCode>(c.onPile + 2)});
    Game.CountStart = 1;
    ResetScoringState();
    Records.RoundScoreLogCount = 0;
    Game.OpponentScore = Game.OpponentFrontPeg = Game.OpponentBackPeg = 0;
    Game.OpponentRoundPoints = 0;
    Game.WhoseTurn = kOpponentSide;
    Game.OpponentTask = kTaskPlay;
    Game.PlayStatus = kStatusOpponentActs;
    PeerAnswers(c.claim, "PC/" + Code(king + 1) + "/");
    OpponentsTurn();
    if (Online.DropPending != 0) ClearMustWait();
    if (c.pegged >= 0) {
      EXPECT_TRUE(Online.OnlineGame) << messages.join(" / ").toStdString();
      EXPECT_EQ(Game.PlayedCount, 2) << "the card was laid";
      EXPECT_EQ(Game.OpponentRoundPoints, c.pegged);
      EXPECT_EQ(Game.OpponentFrontPeg, c.pegged);
    } else {
      ASSERT_TRUE(peer->PumpUntil([] { return !Online.OnlineGame; }));
      EXPECT_EQ(Game.OpponentRoundPoints, 0) << "nothing was pegged";
      ASSERT_EQ(messages.size(), 1) << messages.join(" / ").toStdString();
      EXPECT_TRUE(messages[0].contains(kRefused)) << messages[0].toStdString();
    }
  }
}

// The show: the peer has counted its hand with the starter; a claim must be
// made of those cards and be worth what it claims.
TEST_F(PeerClaims, ClaimsInTheShowAreScoredFromTheirCards) {
  const CardCode ace = MakeCard(1, 1), two = MakeCard(2, 2), three = MakeCard(3, 3), four = MakeCard(4, 4);
  const CardCode starter = MakeCard(1, 9);  // stock slot 9
  struct Case {
    const char* name;
    QByteArray claim;
    bool accepted;
  } cases[] = {
      {"a run of four", "sS/99/4/0/4/" + Code(ace) + "/" + Code(two) + "/" + Code(three) + "/" + Code(four) + "&",
       true},
      {"a fifteen with the starter", "sF/99/2/0/3/" + Code(two) + "/" + Code(four) + "/" + Code(starter) + "&", true},
      {"a fake pair", "sP/99/2/0/2/" + Code(ace) + "/" + Code(two) + "&", false},
      {"a run worth more than four",
       "sS/99/5/0/4/" + Code(ace) + "/" + Code(two) + "/" + Code(three) + "/" + Code(four) + "&", false},
      {"a card of another hand", "sF/99/2/0/2/" + Code(MakeCard(2, 5)) + "/" + Code(MakeCard(3, 10)) + "&", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    InGame();
    Game.RoundPhase = kPhaseShow;
    LayHands({MakeCard(2, 6), MakeCard(2, 7), MakeCard(2, 8), MakeCard(3, 12)}, {ace, two, three, four});
    Game.StockIndex = 9;
    Game.ShowHandOwner = kOpponentSide;
    Game.ShowingCrib = kNobody;
    peer->Send(WireMessage(kMsgScoreClaim, 1, c.claim) + WireMessage(kMsgMove, 2, "SH/7/"));
    ASSERT_TRUE(peer->PumpUntil([] { return !Online.PeerAction.isEmpty(); }));
    EXPECT_EQ(CheckPeerAction(), c.accepted);
    // A refused claim ends the session; its tear-down comes from the event loop.
    if (!c.accepted) {
      EXPECT_TRUE(peer->PumpUntil([] { return !Online.SessionEnding; }));
    }
    EXPECT_EQ(Online.OnlineGame, c.accepted) << messages.join(" / ").toStdString();
    if (!c.accepted) {
      ASSERT_EQ(messages.size(), 1) << messages.join(" / ").toStdString();
      EXPECT_TRUE(messages[0].contains(kRefused)) << messages[0].toStdString();
    }
  }
}
