// The flow of a round against the computer: the deal, the cut for deal, his
// heels, the play's refusals, the end of a count and the turn guard. Run with
// animation off and the pauses skipped.

#include <QCoreApplication>
#include <functional>
#include <set>

#include "foundation/app/app_state.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "online/online_state.h"
#include "online/peer_dispatch.h"
#include "online/peer_moves.h"
#include "platform/core/event_pump.h"
#include "records/records_state.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/count_end.h"
#include "rules/engine/cut_for_deal.h"
#include "rules/engine/deal.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/opponent.h"
#include "rules/engine/player_moves.h"
#include "rules/engine/round_end.h"
#include "rules/engine/show.h"
#include "rules/engine/shuffle.h"
#include "rules/engine/table_view.h"
#include "rules/engine/turn_guard.h"
#include "rules/scoring/hint.h"
#include "rules/scoring/pegboard.h"
#include "rules/scoring/scoring_state.h"
#include "table/audio/audio_state.h"
#include "tests/support/test_support.h"

namespace {

class RoundFlow : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    QuickPlay();
    for (int i = 1; i <= 52; ++i) Game.Stock[i] = static_cast<CardCode>(i * 10);
    Game.StockSize = 52;
  }
  std::uint32_t tick_ = 0;
};

TEST_F(RoundFlow, TheDealGivesEachHandTheSameStockSlotsWhoeverDeals) {
  struct Case {
    bool deal6, deal7, dealCrib;
    int n, starter;
  } cases[] = {
      {false, false, false, 5, 11}, {true, false, false, 6, 13}, {false, true, false, 7, 15},
      {false, false, true, 4, 11},  {true, false, true, 5, 13},  {false, true, true, 6, 15},
  };
  for (const Case& c : cases) {
    for (SideCode starter : {kPlayerSide, kOpponentSide}) {
      SCOPED_TRACE(testing::Message() << c.n << " cards, crib " << c.dealCrib << ", starter " << starter);
      Options.Deal6 = c.deal6;
      Options.Deal7 = c.deal7;
      Options.DealCrib = c.dealCrib;
      Game.GameStarter = starter;
      Game.RoundNumber = 1;
      Game.StockIndex = 1;
      Game.PlayerCribCount = Game.OpponentCribCount = 0;
      DealCards();
      if (c.dealCrib) DealCrib();
      ASSERT_EQ(Game.PlayerHandCount, c.n);
      ASSERT_EQ(Game.OpponentHandCount, c.n);
      for (int k = 1; k <= c.n; ++k) {
        EXPECT_EQ(Game.PlayerHand[k], Game.Stock[2 * k - 1]);
        EXPECT_EQ(Game.OpponentHand[k], Game.Stock[2 * k]);
      }
      if (c.dealCrib) {
        // The non-dealer's share takes the first of the two crib cards.
        const CardCode first = Game.Stock[2 * c.n + 1], second = Game.Stock[2 * c.n + 2];
        EXPECT_EQ(Game.PlayerCribCards[1], starter == kPlayerSide ? first : second);
        EXPECT_EQ(Game.OpponentCribCards[1], starter == kPlayerSide ? second : first);
      }
      EXPECT_EQ(Game.StockIndex, c.starter);
    }
  }
}

// The table as the rules ask it to draw the player's hand: every card that
// has been shown in it, one by one as the deal goes on.
class HandWatcher : public TableView {
 public:
  void ShowPlayer(bool) override {
    for (int k = 1; k <= Game.PlayerHandCount; ++k) shown.insert(Game.PlayerHand[k]);
  }
  std::set<CardCode> shown;
};

TEST_F(RoundFlow, TheOnlineGuestSeesOnlyItsOwnCardsWhileTheyAreDealt) {
  Online.OnlineGame = true;
  Online.OnlineRole = 2;
  Options.QuickDeal = 0;  // card by card, each drawn as it lands
  TableView& before = Table();
  for (SideCode starter : {kPlayerSide, kOpponentSide}) {
    SCOPED_TRACE(testing::Message() << "starter " << starter);
    HandWatcher watcher;
    InstallTableView(&watcher);
    Game.GameStarter = starter;
    Game.RoundNumber = 1;
    Game.StockIndex = 1;
    DealCards();
    InstallTableView(&before);
    // The host holds the first card of each pair, the guest the second.
    const int n = Game.PlayerHandCount;
    ASSERT_EQ(n, Game.OpponentHandCount);
    ASSERT_GT(n, 0);
    std::set<CardCode> own;
    for (int k = 1; k <= n; ++k) {
      EXPECT_EQ(Game.PlayerHand[k], Game.Stock[2 * k]);
      EXPECT_EQ(Game.OpponentHand[k], Game.Stock[2 * k - 1]);
      own.insert(Game.PlayerHand[k]);
    }
    EXPECT_EQ(watcher.shown, own) << "no card of the host's is drawn in the guest's hand";
  }
}

TEST_F(RoundFlow, HisHeelsGoesToTheDealerUnlessRestricted) {
  struct Case {
    bool restrict;
    int front;
    int pegged;
  } cases[] = {{false, 116, 2}, {true, 115, 2}, {true, 116, 0}, {false, 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "restrict " << c.restrict << " front " << c.front);
    Records.RoundScoreLogCount = 0;
    Game.GoalReached = false;
    Options.RestrictHeels = c.restrict;
    Game.GameStarter = kPlayerSide;  // round 1: the opponent deals
    Game.RoundNumber = 1;
    Game.OpponentScore = static_cast<std::int16_t>(c.front);  // the pegs follow the scores
    Game.OpponentFrontPeg = static_cast<std::int16_t>(c.front);
    Game.OpponentRoundPoints = 0;
    Game.StockIndex = 11;
    Game.Stock[11] = MakeCard(2, 11);
    CutStarter();
    EXPECT_EQ(Game.OpponentRoundPoints, c.pegged);
    EXPECT_EQ(Game.OpponentFrontPeg, c.front + c.pegged);
    EXPECT_EQ(AlreadyScored(kScoreHeels, -998), c.pegged > 0);
  }
}

TEST_F(RoundFlow, TheCutTable) {
  struct Case {
    int p, o;
    bool playerDeals;
  } cases[] = {{13, 12, true}, {13, 5, false}, {1, 13, false}, {5, 13, true}, {2, 1, true}, {5, 1, true}};
  for (const Case& c : cases) EXPECT_EQ(PlayerWinsCut(c.p, c.o), c.playerDeals) << c.p << " v " << c.o;
}

TEST_F(RoundFlow, ACutWaitsForThePlayerAndSetsTheStarter) {
  // The player's cut lies at slot 13, the computer's at 26. The wait is
  // answered by the event pump: the player asks to cut on its first pass.
  Game.SavedSeed = 12345;
  // The request to cut arrives as a window event during the wait (a tie
  // offers the cut again, and the request is posted again).
  static int passes;
  passes = 0;
  static const std::function<void()> ask = [] {
    ++passes;
    if (Game.CutForDealState == 1 || Game.CutForDealState == 3) Game.CutForDealState = 2;
    if (Game.CutForDealState != 0 && passes < 20) QMetaObject::invokeMethod(qApp, ask, Qt::QueuedConnection);
  };
  QMetaObject::invokeMethod(qApp, ask, Qt::QueuedConnection);
  Shuffle(false);
  const int p = Valueof(Game.Stock[13]), o = Valueof(Game.Stock[26]);
  ASSERT_TRUE(CutForDeal());
  EXPECT_GT(passes, 0);
  EXPECT_EQ(Game.CutForDealState, 0);
  if (p != o) {
    EXPECT_EQ(Game.GameStarter, PlayerWinsCut(p, o) ? kOpponentSide : kPlayerSide);
  }
  EXPECT_EQ(Game.SavedSeed, 12345);
}

TEST_F(RoundFlow, TheCutWaitEndsOnShutDown) {
  App.ShuttingDown = true;
  Game.GameStarter = kNobody;
  EXPECT_FALSE(CutForDeal());
  EXPECT_EQ(Game.GameStarter, kNobody);
  EXPECT_EQ(Game.CutForDealState, 0);
}

class ThePlay : public RoundFlow {
 protected:
  void SetUp() override {
    RoundFlow::SetUp();
    Game.RoundPhase = kPhasePlay;
    Game.RoundStarter = kPlayerSide;
    Game.PlayStatus = kStatusPlayerActs;
  }
  void Hands(std::initializer_list<CardCode> player, std::initializer_list<CardCode> opponent) {
    LayHands(player, opponent);
  }
  void Pile(std::initializer_list<CardCode> cards) { LayPile(cards); }
};

TEST_F(ThePlay, ACardOverThirtyOneIsRefusedWithItsPrompt) {
  Hands({MakeCard(1, 13)}, {MakeCard(2, 2)});
  Pile({MakeCard(3, 10) + 1, MakeCard(3, 12) + 2, MakeCard(4, 3) + 1});  // 23
  Game.PlayerFocusCard = 1;
  AutoCard();
  EXPECT_EQ(Game.PlayedCount, 3);
  EXPECT_EQ(Game.PlayerHand[1], MakeCard(1, 13));
  EXPECT_EQ(App.LastPromptCode, 15);
}

TEST_F(ThePlay, GoIsRefusedWhileACardCanBePlayed) {
  Hands({MakeCard(1, 8)}, {MakeCard(2, 2)});
  Pile({MakeCard(3, 10) + 1, MakeCard(3, 12) + 2, MakeCard(4, 3) + 1});  // 23
  PlayerPassing();
  EXPECT_FALSE(Game.PlayerSaidGo);
  EXPECT_EQ(App.LastPromptCode, 7);
}

TEST_F(ThePlay, AGoEndsTheCountAndPegsOneForTheLastCard) {
  // Count 27, the player cannot play and says go; the computer holds a king
  // and cannot play either: the computer laid the last card and pegs one.
  Hands({MakeCard(1, 13)}, {MakeCard(2, 13)});
  Pile({MakeCard(3, 10) + 2, MakeCard(3, 12) + 1, MakeCard(4, 7) + 1});  // 27
  Game.CountStart = 1;
  PlayerPassing();
  EXPECT_EQ(Game.OpponentRoundPoints, 1);
  EXPECT_TRUE(AlreadyScored(kScoreGo, 3));
  EXPECT_EQ(Game.CountStart, 4);  // a new count starts
  EXPECT_FALSE(Game.PlayerSaidGo);
}

TEST_F(ThePlay, ThirtyOneRestartsTheCount) {
  Pile({MakeCard(3, 10) + 1, MakeCard(3, 12) + 2, MakeCard(4, 10) + 1, MakeCard(4, 1) + 2});  // 31
  Game.CountStart = 1;
  Game.PlayerLiveCards = Game.OpponentLiveCards = 1;
  // The thirty-one was pegged when its card was laid.
  Records.RoundScoreLog[1] = ScoreItem{};
  Records.RoundScoreLog[1].Kind = kScoreThirtyOne;
  Records.RoundScoreLog[1].Turn = 4;
  Records.RoundScoreLog[1].Points = 2;
  Records.RoundScoreLogCount = 1;
  RestartDiscard();
  EXPECT_EQ(Game.PlayerRoundPoints, 0) << "no go on top of a thirty-one";
  EXPECT_FALSE(AlreadyScored(kScoreGo, 4));
  EXPECT_EQ(Game.CountStart, 5);
  EXPECT_EQ(Game.PreviousCountStart, 1);
  EXPECT_FALSE(Game.CountEnding);
}

TEST_F(ThePlay, AnOverlookedThirtyOneIsPeggedAtTheCountsEndNeverAGo) {
  // 4H 6D 7D 7C 7S: the computer laid the last seven at 31 and overlooked it.
  for (int live : {1, 0}) {
    SCOPED_TRACE(live ? "cards remain" : "the play's last card");
    Records.RoundScoreLogCount = 0;
    Game.OpponentRoundPoints = Game.OpponentFrontPeg = Game.OpponentBackPeg = 0;
    Pile({MakeCard(3, 4) + 1, MakeCard(2, 6) + 2, MakeCard(2, 7) + 1, MakeCard(1, 7) + 2, MakeCard(4, 7) + 1});
    Game.CountStart = 1;
    Game.PlayerLiveCards = Game.OpponentLiveCards = static_cast<std::int16_t>(live);
    RestartDiscard();
    EXPECT_EQ(Game.OpponentRoundPoints, 2);
    EXPECT_TRUE(AlreadyScored(kScoreThirtyOne, 5));
    EXPECT_FALSE(AlreadyScored(kScoreGo, 5));
    EXPECT_FALSE(AlreadyScored(kScoreLastCard, 5));
  }
}

TEST_F(ThePlay, EachScoringCardIsConfirmedAndItsCountIsNotSpokenOverIt) {
  // The player declares and lays a fifteen, then a pair: each is confirmed.
  Options.ScoreConfirmation = -1;
  Options.AutoPegPlay = 0;
  QStringList titles, spoken;
  SetMessageResponder([&](const QString&, const QString& title) {
    titles << title;
    return 0;
  });
  SetSpeechObserver([&](int, const QString& text) { spoken << text; });
  Hands({MakeCard(4, 5), MakeCard(2, 5), MakeCard(3, 13)}, {});
  Game.OpponentLiveCards = 0;
  Pile({MakeCard(1, 10) + 1});
  Game.CountStart = 1;
  struct Lay {
    int slot;
    ScoreType kind;
  } lays[] = {{1, kScoreFifteen}, {2, kScorePair}};
  for (const Lay& lay : lays) {
    Scoring.PegScenarioCount = 1;
    Scoring.PegScenarioBase = 0;
    ScoreItem& item = Scoring.PegScenario[1];
    item = ScoreItem{};
    item.Side = kPlayerSide;
    item.Kind = lay.kind;
    item.NumCards = 2;
    item.Card(1) = Game.PlayedPile[Game.PlayedCount];
    item.Card(2) = Game.PlayerHand[lay.slot];
    item.Points = 2;
    Scoring.PegScores[lay.kind] = 2;
    Game.PlayerFocusCard = static_cast<std::int16_t>(lay.slot);
    PlayerDiscard();
  }
  SetMessageResponder({});
  SetSpeechObserver({});
  EXPECT_EQ(Game.PlayerRoundPoints, 4);
  EXPECT_EQ(titles.count("Confirmation Of Points Pegged By Player"), 2) << titles.join(", ").toStdString();
  EXPECT_FALSE(spoken.contains("15.")) << "the fifteen is pegged, not counted aloud";
  EXPECT_TRUE(spoken.contains("20."));
}

TEST_F(ThePlay, TheLastCardOfThePlayPegsOne) {
  Hands({}, {});
  Pile({MakeCard(3, 2) + 2, MakeCard(3, 3) + 1});
  EndRound(false);
  EXPECT_EQ(Game.OpponentRoundPoints, 1);
  EXPECT_TRUE(AlreadyScored(kScoreLastCard, 2));
  EXPECT_EQ(Game.RoundPhase, kPhaseShow);
}

// The player lays his card through the hint's "Do It", which pegs the card's
// points before it is laid. What follows the card in the same move is still
// pegged for him: the go, the last card, and his hand in the show once the
// computer has laid the play's last card (online the peer pegs them for him
// too, and the two games must agree on every score).
TEST_F(ThePlay, WhatFollowsTheHintsCardIsStillPeggedForThePlayer) {
  struct Case {
    const char* name;
    std::initializer_list<CardCode> opponent, pile;
    ScoreType kind;  // the player's item looked for, in the play
    bool show;       // or his hand's items in the show
    int points;
  } cases[] = {
      // 25, the player lays his three (28): the computer's king cannot go on.
      {"a go", {MakeCard(2, 13)}, {MakeCard(3, 10) + 1, MakeCard(3, 12) + 2, MakeCard(4, 5) + 1}, kScoreGo, false, 1},
      // 20, the player lays the play's last card (23).
      {"the last card", {}, {MakeCard(3, 10) + 1, MakeCard(3, 12) + 2}, kScoreLastCard, false, 1},
      // 20, the player lays his three, the computer its ace, the last card:
      // the player's queen and three with the five turned up make fifteen.
      {"his hand in the show", {MakeCard(2, 1)}, {MakeCard(3, 10) + 1, MakeCard(3, 12) + 2}, kScoreFifteen, true, 2},
  };
  Options.AutoPegPlay = 0;
  Options.AutoPegShow = -1;
  Game.StockIndex = 13;
  Game.Stock[13] = MakeCard(4, 5);
  SetMessageResponder([](const QString&, const QString& title) { return title == "Duravozo Hint" ? 1 : 0; });
  // The round's end after the show is not played here.
  SetRoundStepWatcher([](const QString& step) { return step.startsWith("EndRound") && Game.RoundPhase == kPhaseShow; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Records.RoundScoreLogCount = 0;
    Game.PlayerRoundPoints = Game.PlayerFrontPeg = Game.PlayerBackPeg = 0;
    Game.RoundPhase = kPhasePlay;
    Game.PlayStatus = kStatusPlayerActs;
    Game.WhoseTurn = kPlayerSide;
    Game.PlayerSaidGo = Game.OpponentSaidGo = false;
    Game.ShowHandOwner = Game.ShowingCrib = kNobody;  // the case before went on to the show
    Game.PlayerShowDone = Game.OpponentShowDone = false;
    Hands({MakeCard(1, 3)}, c.opponent);
    LayPile(c.pile);
    Game.CountStart = 1;
    DoHint(kHintShown);
    int points = 0;
    for (int i = 1; i <= Records.RoundScoreLogCount; ++i) {
      const ScoreItem& item = Records.RoundScoreLog[i];
      if (item.Side == kPlayerSide && item.Kind == c.kind && (item.Turn == kTurnPlayerHand) == c.show)
        points += item.Points;
    }
    EXPECT_EQ(points, c.points);
  }
  SetRoundStepWatcher({});
  SetMessageResponder({});
}

TEST_F(ThePlay, ATurnGuardStopsTheFlowWhenTheRoundChangesMidWait) {
  // The computer's pause before its card is a wait; a new round started
  // during it leaves the table untouched.
  Options.QuickDisplayNow = 0;
  Hands({MakeCard(1, 2)}, {MakeCard(2, 3)});
  Pile({});
  platform::SetTickSource([this] {
    Game.RoundNumber = 7;
    return tick_ += 1000;
  });
  Game.OpponentTask = kTaskPlay;
  Game.PlayStatus = kStatusOpponentActs;
  OpponentsTurn();
  EXPECT_EQ(Game.RoundNumber, 7);
  EXPECT_EQ(Game.PlayedCount, 0);
  EXPECT_EQ(Game.OpponentHandCount, 1);
  EXPECT_EQ(Game.OpponentHand[1], MakeCard(2, 3));
}

TEST_F(ThePlay, APeerCardThatIsNotHeldDropsTheLink) {
  Hands({MakeCard(1, 2)}, {MakeCard(2, 3)});
  Game.WhoseTurn = kOpponentSide;
  struct Case {
    const char* action;
    bool ok;
  } cases[] = {{"PC/30/", false}, {"PC/160/", true}, {"PC/999/", false},
               {"XX/0/", false},  {"GO/0/", false},  {"EC/160/170/180/", false}};
  for (const Case& c : cases) {
    LoopbackPeer peer;
    Online.OnlineGame = true;
    Online.OnlineRole = 2;  // a session in progress, as the guest
    Online.LinkLost = false;
    // The action comes through the link's dispatcher, as from the peer.
    Online.ReceivedCode = "OR";
    Online.ReceivedData = c.action;
    IPDataReceived();
    const bool accepted = !Online.PeerAction.isEmpty() && CheckPeerAction();
    EXPECT_EQ(accepted, c.ok) << c.action;
    // A dropped link's tear-down comes from the event loop.
    EXPECT_TRUE(LoopbackPeer::PumpFor([] { return !Online.SessionEnding; })) << c.action;
    EXPECT_EQ(Online.OnlineGame, c.ok) << c.action;
  }
}

}  // namespace
