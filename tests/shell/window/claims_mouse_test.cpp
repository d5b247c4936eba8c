// The player's claims under the mouse: the Muggins button (on the claim
// buttons' box and on the status bar) withdraws a claim with all it held up,
// stands for Undo when it calls no muggins, lets a selection go and moves the
// pointer; the opponent's score field withdraws a claim the same way; a claim
// set before a double click is scored with the card, also after a restart
// that came back to a turn kept while the hint's move was winding up (by
// "Do It" again or with Pair set, a pair royal with the cards laid before
// the restart is pegged); the refusal of a claim
// names the claim that failed; the count (or, with the play ending at 31,
// the play) closes after the opponent's last card on the player's Go; the
// hint during a claim pegs what it told; and the claim buttons come up after
// a rule change made during the discard.

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "foundation/app/app_state.h"
#include "foundation/app/rule_prompts.h"
#include "foundation/settings/option_set.h"
#include "online/online_state.h"
#include "platform/desktop/picture_box.h"
#include "records/backups.h"
#include "records/records_state.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/opponent.h"
#include "rules/engine/round_end.h"
#include "rules/scoring/muggins.h"
#include "rules/scoring/pegboard.h"
#include "rules/scoring/scoring_state.h"
#include "shell/preferences/config_form.h"
#include "shell/preferences/config_state.h"
#include "shell/preferences/option_boxes.h"
#include "shell/window/pointer_moves.h"
#include "table/display/claim_buttons.h"
#include "table/display/display_state.h"
#include "table/display/hands.h"
#include "table/display/status_layout.h"
#include "table/display/status_pointer.h"
#include "tests/shell/window/pointer_scene.h"
#include "tests/support/keyboard_walk.h"

namespace {

enum PanelButton { kMugginsButton = 0, kPairButton = 2, kGoButton = 4 };

class ClaimsMouse : public PointerTest {
 protected:
  void SetUp() override {
    PointerTest::SetUp();
    Options.PlayMuggins = -1;
    Options.SuppressMakeDialogs = -1;
    Options.AutoPegPlay = 0;
    Options.AutoPegShow = 0;
    Options.NoPegAnimation = -1;
    Game.PointsGoal = 121;
  }
  void TearDown() override {
    SetRoundStepWatcher({});
    PointerTest::TearDown();
  }
  // The round's next steps are noted instead of taken.
  void WatchRoundSteps() {
    RoundFlowCalls.clear();
    SetRoundStepWatcher([](const QString& step) {
      RoundFlowCalls << step;
      return true;
    });
  }
  // The claim buttons where the player declares: the box on the table, or
  // (bar) the status bar's buttons.
  void ClaimButtonsOn(bool bar) {
    Options.NoScoreBar = bar ? -1 : 0;
    SetButtonPositions();
    if (bar) {
      form->picScoreButts->hide();
    } else {
      form->picScoreButts->show();
      SetScoreButtons(true);
    }
    RefreshPegButtons();
  }
  // A press of the Muggins button where it is drawn.
  bool PressMuggins(bool bar) {
    if (bar) return ClickStatus(kBarUndoButton);
    QPushButton* button = form->cmdScore[kMugginsButton];
    if (!button->isVisible() || !button->isEnabled()) return false;
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::qWait(1);
    return true;
  }
  void ClickPanel(int index) {
    ASSERT_TRUE(form->cmdScore[index]->isVisible());
    ASSERT_TRUE(form->cmdScore[index]->isEnabled()) << index;
    QTest::mouseClick(form->cmdScore[index], Qt::LeftButton);
    QTest::qWait(1);
  }
  // The pile of these cards, the newest last; odd positions the opponent's.
  void Pile(const std::vector<CardCode>& cards) {
    Playing({});
    Game.PlayedCount = static_cast<std::int16_t>(cards.size());
    for (size_t k = 0; k < cards.size(); ++k)
      Game.PlayedPile[k + 1] = static_cast<CardCode>(cards[k] + (k % 2 == 0 ? 1 : 2));
  }
  void OpponentHolds(const std::vector<CardCode>& cards) {
    Game.OpponentHandCount = static_cast<std::int16_t>(cards.size());
    for (size_t k = 0; k < cards.size(); ++k) Game.OpponentHand[k + 1] = cards[k];
    Game.OpponentLiveCards = Game.OpponentHandCount;
    Game.OpponentCardsUsed = 0;
  }
  // 10 K 2 make 22; the player's 10 and jack cannot go, he clicks Go; the
  // computer's last card, a 6, makes 28.
  void GoBeforeTheComputersLastCard() {
    Pile({Card(1, 10), Card(2, 13), Card(3, 2)});
    Hand({Card(4, 10), Card(1, 11)});
    OpponentHolds({Card(4, 6)});
    Game.RoundStarter = kOpponentSide;
    Options.OpponentSkill = 5;
    ClaimButtonsOn(false);
    ClickPanel(kGoButton);
    EXPECT_EQ(Game.PlayedCount, 4);
  }
  // A release in the hand's double-click order, as the desktop reports it.
  void DoubleClick(QPoint p) {
    Press(p);
    Release(p);
    QTest::mouseDClick(form->PlayerArea, Qt::LeftButton, {}, p);
    Release(p);
    QTest::qWait(1);
  }
};

// ---- The Muggins button withdraws a claim, with all that it held up ----

struct OpenClaim {
  const char* where;
  std::function<void()> open;
  std::function<void()> check;
};

TEST_F(ClaimsMouse, TheMugginsButtonWithdrawsAClaimWithAllThatItHeldUp) {
  const OpenClaim claims[] = {
      {"the computer's hand in the show",
       [] {
         Game.RoundPhase = kPhaseShow;
         Game.ShowHandOwner = kOpponentSide;
         Game.ShowingCrib = kNobody;
         // Two of the computer's cards were marked for the claim.
         Game.OpponentHandCount = 4;
         Game.OpponentSelected[2] = Game.OpponentSelected[3] = true;
         Game.OpponentSelectedCount = 2;
       },
       [] {
         EXPECT_TRUE(Game.OpponentShowDone) << "the count is done";
         EXPECT_TRUE(RoundFlowCalls.contains("DoNextHandPoints")) << "the show goes on";
         EXPECT_EQ(Game.OpponentSelectedCount, 0) << "the claim's marks are let go";
       }},
      {"the computer's crib in the show",
       [] {
         Game.RoundPhase = kPhaseShow;
         Game.ShowHandOwner = kNobody;
         Game.ShowingCrib = kOpponentSide;
       },
       [] {
         EXPECT_TRUE(Game.CribCounted);
         EXPECT_TRUE(RoundFlowCalls.contains("DoNextHandPoints"));
       }},
      {"the play's last card",
       [this] {
         Pile({Card(1, 9), Card(2, 9), Card(3, 4)});
         Game.PlayerLiveCards = Game.OpponentLiveCards = 0;
         Scoring.MugginsEndsRound = true;
       },
       [] {
         EXPECT_TRUE(RoundFlowCalls.contains("EndRound(0)")) << "the play ends";
         EXPECT_FALSE(Scoring.MugginsEndsRound);
       }},
      {"a count just ended",
       [this] {
         // 10 J Q: 30 and a go; the claim put the ended count back in front.
         Pile({Card(1, 10), Card(2, 11), Card(3, 12)});
         Game.PlayerLiveCards = Game.OpponentLiveCards = 2;
         Game.CountStart = Game.PreviousCountStart = 1;
         Game.CountRestartPending = true;
         Game.WhoseTurn = kPlayerSide;
       },
       [] {
         EXPECT_EQ(Game.CountStart, 4) << "the new count starts after the ended one";
         EXPECT_FALSE(Game.CountRestartPending);
         EXPECT_FALSE(Scoring.PlayMugginsOpen) << "the play does not wait for the withdrawn claim";
       }},
  };
  for (const bool bar : {false, true}) {
    for (const OpenClaim& c : claims) {
      SCOPED_TRACE(std::string(c.where) + (bar ? ", status bar" : ", claim box"));
      WatchRoundSteps();
      ClearInGameVariables();
      Game.PlayedCount = 0;
      c.open();
      Scoring.ClaimingMuggins = true;
      ClaimButtonsOn(bar);
      ASSERT_TRUE(PressMuggins(bar));
      EXPECT_FALSE(Scoring.ClaimingMuggins);
      c.check();
    }
  }
}

// ---- The status line follows the claims ----

// No card of the player's fits the count: a claim pressed greys Go, and the
// line no longer asks for Go but for the claim to be taken back; pressed
// again, Go is offered and asked for again.
TEST_F(ClaimsMouse, TheStatusLineNeverAsksForAGreyedGo) {
  // 10 K 2 make 22; the player's 10 and jack cannot go.
  Pile({Card(1, 10), Card(2, 13), Card(3, 2)});
  Hand({Card(4, 10), Card(1, 11)});
  Game.WhoseTurn = kPlayerSide;
  ClaimButtonsOn(false);
  ShowStatusDisplay(kLinePlayACard);
  ASSERT_EQ(Layout.StatusText, "No card fits: click \"Go\".");
  ClickPanel(kPairButton);
  EXPECT_FALSE(form->cmdScore[kGoButton]->isEnabled());
  EXPECT_EQ(Layout.StatusText, "No card fits: take the claim back.");
  ClickPanel(kPairButton);
  EXPECT_TRUE(form->cmdScore[kGoButton]->isEnabled());
  EXPECT_EQ(Layout.StatusText, "No card fits: click \"Go\".");
}

// A muggins claim withdrawn with the Muggins button takes its prompt with it:
// the line asks for what the player does now, on the box or on the bar.
TEST_F(ClaimsMouse, AWithdrawnClaimLeavesNoPromptOfTheClaim) {
  struct Case {
    bool bar;
    bool marked;  // cards of the pile marked for the claim when it is withdrawn
  };
  for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(std::string(c.bar ? "status bar" : "claim box") + (c.marked ? ", cards marked" : ""));
    ClearInGameVariables();
    // 10 J Q make 30; the player holds an ace, which fits.
    Pile({Card(1, 10), Card(2, 11), Card(3, 12)});
    Hand({Card(4, 1)});
    OpponentHolds({Card(2, 5)});
    Game.WhoseTurn = kPlayerSide;
    ClaimButtonsOn(c.bar);
    ASSERT_TRUE(PressMuggins(c.bar));
    ASSERT_TRUE(Scoring.ClaimingMuggins);
    if (c.marked) {
      // The player marks the last two cards of the pile.
      Scoring.DiscardHilites[2] = Scoring.DiscardHilites[3] = true;
      Scoring.DiscardHiliteCount = 2;
      ShowStatusDisplay(kLineSelectOrScore);
      ASSERT_EQ(Layout.StatusText, "Muggins: Click a score button.");
    }
    ASSERT_TRUE(PressMuggins(c.bar));
    EXPECT_FALSE(Scoring.ClaimingMuggins);
    EXPECT_FALSE(Layout.StatusText.startsWith("Muggins:")) << Layout.StatusText.toStdString();
    EXPECT_FALSE(Layout.StatusText.contains("to score")) << Layout.StatusText.toStdString();
    EXPECT_EQ(Layout.StatusText, "Play a card.");
  }
}

// ---- A claim in the show while the show is pegged for the player ----

// The computer's hand has been counted and the player opens a muggins claim
// on it with AutoPeg in the show on: the box was laid out for the automatic
// show (Muggins and Done). The claim is ended with a score button or the
// Muggins button, on the box or on the status bar.
TEST_F(ClaimsMouse, AClaimInAnAutoPeggedShowHasItsScoreButtonsAndCanBeWithdrawn) {
  struct Case {
    const char* what;
    bool playMuggins;  // muggins in the play as well, or in the show alone
    bool bar;          // the status bar's buttons instead of the box
    bool withdraw;     // the Muggins button, else a score button with nothing marked and "Yes"
  } cases[] = {
      {"score button, both rules", true, false, false},
      {"score button, the show's rule alone", false, false, false},
      {"status bar's 15, the show's rule alone", false, true, false},
      {"Muggins with the starter marked, both rules", true, false, true},
      {"Muggins with the starter marked, the show's rule alone", false, false, true},
      {"the bar's button, the show's rule alone", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WatchRoundSteps();
    ClearInGameVariables();
    messages.clear();
    Options.PlayMuggins = c.playMuggins ? -1 : 0;
    Options.AutoPegShow = -1;
    Game.PlayedCount = 0;
    Game.RoundPhase = kPhaseShow;
    Game.ShowHandOwner = kOpponentSide;
    Game.ShowingCrib = kNobody;
    OpponentHolds({Card(1, 5), Card(2, 10), Card(3, 2), Card(4, 8)});
    ClaimButtonsOn(c.bar);
    if (!c.bar) {
      ASSERT_FALSE(form->cmdScore[1]->isVisible()) << "the automatic show has no score buttons";
    }
    ClaimShowMuggins();
    ASSERT_TRUE(Scoring.ClaimingMuggins);
    // The starter is marked for the claim.
    form->DeckBox->setEnabled(true);
    form->DeckBox->show();
    QTest::mouseClick(form->DeckBox, Qt::LeftButton, {}, QPoint(Layout.CardWidth / 2, Layout.CardHeight / 2));
    ASSERT_TRUE(Scoring.StarterHilited);
    EXPECT_EQ(Layout.StatusText, "Muggins: Click a score button.");
    if (!c.bar) {
      // Every button the status line speaks of is on the box, and can be pressed.
      for (int k : {1, 2, 3, 5}) {
        QPushButton* b = form->cmdScore[k];
        EXPECT_TRUE(b->isVisible() && b->isEnabled()) << b->text().toStdString();
        EXPECT_TRUE(form->picScoreButts->rect().contains(b->geometry())) << b->text().toStdString();
      }
      EXPECT_TRUE(form->picScoreButts->isVisible());
    }
    if (c.withdraw) {
      if (c.bar) {
        ASSERT_TRUE(ClickStatus(kBarUndoButton)) << "the marks go first";
      }
      ASSERT_TRUE(PressMuggins(c.bar));
      EXPECT_FALSE(Scoring.StarterHilited) << "the claim's marks go with it";
    } else {
      // The starter alone makes no combination: "Have you finished?", "Yes".
      messageAnswer = 2;
      if (c.bar)
        ASSERT_TRUE(ClickStatus(kBarTotalButton));
      else
        ClickPanel(1);
      messageAnswer = 0;
      EXPECT_EQ(messages.filter("Claiming Muggins|").size(), 1) << messages.join("\n").toStdString();
    }
    EXPECT_FALSE(Scoring.ClaimingMuggins);
    EXPECT_TRUE(Game.OpponentShowDone) << "the count is done";
    EXPECT_TRUE(RoundFlowCalls.contains("DoNextHandPoints")) << "the show goes on";
    if (!c.bar) {
      EXPECT_FALSE(form->cmdScore[1]->isVisible()) << "the automatic show's box again";
    }
  }
}

TEST_F(ClaimsMouse, TheOpponentsScoreFieldWithdrawsAClaimAsTheButtonDoes) {
  WatchRoundSteps();
  Game.RoundPhase = kPhaseShow;
  Game.ShowHandOwner = kOpponentSide;
  Game.ShowingCrib = kNobody;
  Scoring.ClaimingMuggins = true;
  ClaimButtonsOn(false);
  messageAnswer = 1;  // "Yes": the claim is withdrawn
  ASSERT_TRUE(ClickStatus(19));
  EXPECT_TRUE(messages.filter("Processing Muggins|").size() == 1) << messages.join("\n").toStdString();
  EXPECT_FALSE(Scoring.ClaimingMuggins);
  EXPECT_TRUE(Game.OpponentShowDone);
  EXPECT_TRUE(RoundFlowCalls.contains("DoNextHandPoints"));
}

TEST_F(ClaimsMouse, AWithdrawalOnlineIsSentToThePeer) {
  LoopbackPeer peer;
  // The peer acknowledges each action, as the other game does.
  peer.onData = [&](const QByteArray& chunk) {
    if (chunk.contains("~M8/OR=")) peer.Send("~M8/AK=OK");
  };
  Online.OnlineGame = true;
  Online.PeerWaiting = true;
  // The claim pegged a pair of the count ("More" kept it open).
  Pile({Card(1, 7), Card(2, 7)});
  Game.PlayerLiveCards = Game.OpponentLiveCards = 3;
  Scoring.ClaimingMuggins = true;
  Scoring.MugginsToSend = true;
  ClaimButtonsOn(false);
  ASSERT_TRUE(PressMuggins(false));
  EXPECT_FALSE(Scoring.ClaimingMuggins);
  EXPECT_TRUE(peer.PumpUntil([&] { return peer.Received().contains("OR=MU"); }, 3000)) << peer.Received().toStdString();
}

// ---- The button's other roles ----

TEST_F(ClaimsMouse, APressThatCallsNoMugginsIsUndoToATurnOfThisRound) {
  Game.RoundNumber = 2;
  Pile({Card(1, 5)});  // one card: no count worth a claim
  Game.PreviousTurnSaved = 1;
  ClaimButtonsOn(true);
  ASSERT_TRUE(ClickStatus(kBarUndoButton));
  EXPECT_EQ(recordWindows.size(), 1);
  EXPECT_TRUE(recordWindows.value(0).startsWith("Return Round 2")) << recordWindows.value(0).toStdString();
  EXPECT_FALSE(Scoring.ClaimingMuggins);

  // With a count worth a claim the press calls muggins; switched by the right
  // button, it stands for Undo again.
  recordWindows.clear();
  Pile({Card(1, 5), Card(2, 5)});
  ASSERT_TRUE(ClickStatus(kBarUndoButton));
  EXPECT_TRUE(Scoring.ClaimingMuggins);
  ASSERT_TRUE(PressMuggins(true));
  EXPECT_FALSE(Scoring.ClaimingMuggins);
  const int y = form->picStatusBar->height() / 2;
  int x = 0;
  while (x < form->picStatusBar->width() && WhereMouseOnStatus(x, y) != kBarUndoButton) ++x;
  QTest::mouseClick(form->picStatusBar, Qt::RightButton, {}, QPoint(x + 4, y));
  EXPECT_TRUE(Scoring.MugsButtonUndo);
  EXPECT_FALSE(Scoring.ClaimingMuggins);
  ASSERT_TRUE(ClickStatus(kBarUndoButton));
  EXPECT_FALSE(Scoring.ClaimingMuggins);
  EXPECT_EQ(recordWindows.size(), 1) << "Undo";
}

TEST_F(ClaimsMouse, WithASelectionThePressLetsItGo) {
  Pile({Card(1, 5), Card(2, 5)});
  Hand({Card(3, 5), Card(4, 9)});
  Scoring.DiscardHilites[2] = true;
  Scoring.DiscardHiliteCount = 1;
  Game.PlayerSelected[1] = true;
  Game.PlayerSelectedCount = 1;
  ClaimButtonsOn(true);
  ASSERT_TRUE(ClickStatus(kBarUndoButton));
  EXPECT_EQ(Scoring.DiscardHiliteCount, 0);
  EXPECT_EQ(Game.PlayerSelectedCount, 0);
  EXPECT_FALSE(Scoring.ClaimingMuggins) << "no claim is opened by letting a selection go";
}

TEST_F(ClaimsMouse, ThePressMovesThePointerToWhereThePlayerGoesOn) {
  Options.AutoMouse = -1;
  Hand({Card(4, 5), Card(4, 9)});
  Game.PlayerLastTouched = 1;
  Pile({Card(1, 5), Card(2, 5), Card(3, 5)});
  ClaimButtonsOn(false);
  const auto inside = [](QWidget* w) { return w->rect().contains(w->mapFromGlobal(QCursor::pos())); };
  QCursor::setPos(form->mapToGlobal(QPoint(2, 2)));
  ASSERT_TRUE(PressMuggins(false));
  ASSERT_TRUE(Scoring.ClaimingMuggins);
  EXPECT_TRUE(inside(form->Table)) << "on the pile, to mark the claim's cards";
  EXPECT_FALSE(inside(form->PlayerArea));
  ASSERT_TRUE(PressMuggins(false));
  ASSERT_FALSE(Scoring.ClaimingMuggins);
  EXPECT_TRUE(inside(form->PlayerArea)) << "back on the hand";
}

// ---- The hint during a claim ----

// The computer's seven made fifteen on five and three, and it pegged
// nothing. The player presses Muggins and asks for a hint (Alt+A, S): the
// hint tells the points of the claim, and its "OK" pegs just those.
TEST_F(ClaimsMouse, TheHintDuringAClaimInThePlayPegsThePointsItTold) {
  Pile({Card(1, 5), Card(2, 3), Card(3, 7)});
  Hand({Card(4, 13), Card(4, 12)});
  OpponentHolds({Card(1, 13), Card(2, 12), Card(3, 11)});
  ClaimButtonsOn(false);
  ASSERT_TRUE(PressMuggins(false));
  ASSERT_TRUE(Scoring.ClaimingMuggins);
  messages.clear();
  messageAnswer = 1;  // "OK"
  BringToFront(form.get());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  QTest::keyClick(form.get(), Qt::Key_A, Qt::AltModifier);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_TRUE(menu);
  ASSERT_EQ(menu->objectName(), "menuAssistant");
  QTest::keyClick(menu, Qt::Key_S);  // "&Suggest Hint"
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();

  const QStringList hints = messages.filter("Duravozo Hint (Muggins)|");
  ASSERT_EQ(hints.size(), 1) << messages.join(" / ").toStdString();
  EXPECT_TRUE(hints[0].contains("You could peg 2 points:")) << hints[0].toStdString();
  EXPECT_EQ(Game.PlayerRoundPoints, 2) << "the fifteen the hint told of";
  EXPECT_EQ(Game.OpponentRoundPoints, 0);
  EXPECT_EQ(Game.PlayedCount, 3) << "no card is laid for the player";
}

// ---- Play claims laid with the card ----

TEST_F(ClaimsMouse, APairSetBeforeADoubleClickIsScoredWithTheCard) {
  // The computer led the two of diamonds; the player sets Pair and
  // double-clicks the two of spades.
  Pile({Card(2, 2)});
  Hand({Card(3, 2), Card(4, 13)});
  OpponentHolds({});
  Options.NoAutoCard = 0;
  ClaimButtonsOn(false);
  ClickPanel(kPairButton);
  ASSERT_TRUE(Scoring.PegPairSet);
  DoubleClick(SlotPoint(1));
  EXPECT_EQ(Game.PlayedCount, 2);
  EXPECT_EQ(Game.PlayerRoundPoints, 2) << "the pair claimed";
  EXPECT_EQ(Game.OpponentRoundPoints, 0) << "nothing left for muggins";
  EXPECT_FALSE(Scoring.PegPairSet);
}

// ---- A card laid after a restart ----

// The computer led the jack of hearts; the player took the hint's "Do It"
// (a five: fifteen two), the computer answered with its five of hearts. The
// game is started again from the turn file of that moment, where the
// player's last five makes a pair royal.
class ClaimsAfterRestart : public ClaimsMouse {
 protected:
  void SetUp() override {
    ClaimsMouse::SetUp();
    StackDeal({Card(1, 5), Card(3, 5), Card(2, 10), Card(1, 1)}, {Card(4, 11), Card(4, 5), Card(2, 2), Card(2, 3)});
    Pile({Card(4, 11)});
    Hand({Card(1, 5), Card(3, 5), Card(2, 10), kEmptySlot});
    OpponentHolds({kEmptySlot, Card(4, 5)});
    Game.OpponentLiveCards = 1;
    Game.OpponentCardsUsed = 1;
    Game.PlayerCribCards[1] = Card(1, 12);
    Game.PlayerCribCards[2] = Card(1, 13);
    Game.OpponentCribCards[1] = Card(3, 12);
    Game.OpponentCribCards[2] = Card(3, 13);
    Game.RoundStarter = kOpponentSide;
    Game.StockIndex = 9;
    Game.StockSize = 52;
    Options.OpponentSkill = 5;
    Records.PlayerName = "Player";
  }
  // The hint from the table's pop-up menu; its box is answered with its
  // default, "Do It".
  void DoIt() {
    QTest::mouseClick(form->Table, Qt::RightButton, {}, QPoint(5, 5));
    QMenu* menu = PopupMenu();
    ASSERT_TRUE(menu && menu->isVisible()) << "the pop-up menu";
    QAction* hint = menu->findChild<QAction*>("menupophint");
    ASSERT_TRUE(hint && hint->isVisible() && hint->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(hint).center());
    QTest::qWait(1);
  }
  void RestartAfterTheComputersFive() {
    DoIt();
    ASSERT_EQ(Game.PlayedCount, 3) << "the player's five and the computer's";
    ASSERT_EQ(Game.PlayerRoundPoints, 2) << "fifteen two";
    const TurnNumberCode turn = static_cast<TurnNumberCode>(Game.TurnSaved - 1);
    ASSERT_EQ(turn, 3) << "the turn file of the player's turn";
    ASSERT_EQ(ReadTurnFileOfThisGame(turn), kBackupRestored);
    ASSERT_EQ(Game.PlayedCount, 3);
  }
  void ExpectThePairRoyal() {
    ASSERT_EQ(Game.PlayedCount, 4);
    EXPECT_EQ(Card::Of(Game.PlayedPile[4]).Rank(), 5) << "the last five";
    EXPECT_EQ(Game.PlayerRoundPoints, 8) << "fifteen two and a pair royal";
    EXPECT_FALSE(Scoring.PegPairSet) << "no claim left set";
  }
};

TEST_F(ClaimsAfterRestart, TheHintsCardPegsItsPairRoyal) {
  ASSERT_NO_FATAL_FAILURE(RestartAfterTheComputersFive());
  DoIt();
  ExpectThePairRoyal();
}

TEST_F(ClaimsAfterRestart, ACardLaidWithPairSetPegsItsPairRoyal) {
  ASSERT_NO_FATAL_FAILURE(RestartAfterTheComputersFive());
  ClaimButtonsOn(false);
  ClickPanel(kPairButton);
  // The five of clubs marked too: the claim takes both fives of the pile.
  const QPoint fiveOfClubs(GetDiscardX(2) + 3, int(GetDiscardY(2)) + Layout.CardHeight / 2);
  QTest::mouseClick(form->DiscardArea, Qt::LeftButton, {}, fiveOfClubs);
  ASSERT_EQ(Scoring.DiscardHiliteCount, 2);
  for (int slot = 1; slot <= Game.PlayerHandCount; ++slot)
    if (Game.PlayerHand[slot] != kEmptySlot && Card::Of(Game.PlayerHand[slot]).Rank() == 5)
      DoubleClick(SlotPoint(slot));
  ExpectThePairRoyal();
}

TEST_F(ClaimsMouse, ARefusedClaimNamesTheClaimThatFailed) {
  // Pair set, and the card laid makes no pair; an earlier look at the cards
  // had found a run overlapping a scored one.
  Pile({Card(2, 2)});
  Hand({Card(3, 9), Card(4, 13)});
  OpponentHolds({Card(1, 1)});
  ClaimButtonsOn(false);
  ClickPanel(kPairButton);
  Scoring.SequenceOverlap = true;
  Drag(1, TableLeftPoint());
  EXPECT_EQ(Game.PlayedCount, 1) << "the card stays in the hand";
  EXPECT_EQ((Layout.StatusOverride + Prompts().join("|")).toStdString(), "Combination is not valid.");
}

TEST_F(ClaimsMouse, TheOpponentsLastCardOnThePlayersGoClosesTheCount) {
  GoBeforeTheComputersLastCard();
  EXPECT_EQ(DiscardPoints(), 0) << "the count of 28 is closed";
  EXPECT_EQ(Game.CountStart, 5);
  EXPECT_EQ(Game.OpponentRoundPoints, 1) << "one for the go";
  EXPECT_EQ(Game.PlayStatus, kStatusPlayerActs) << "the player leads the next count";
  EXPECT_FALSE(Game.PlayerSaidGo);
}

// The computer has laid its last card at 22 and the player's 10 and jack
// cannot go: his Go closes the count, and the line that asked for it asks
// for his lead of the new count, which every card fits.
TEST_F(ClaimsMouse, TheGoThatClosesTheCountLeavesTheLineAskingForTheLead) {
  Pile({Card(1, 10), Card(2, 13), Card(3, 2)});
  Hand({Card(4, 10), Card(1, 11)});
  OpponentHolds({});
  Game.WhoseTurn = kPlayerSide;
  ClaimButtonsOn(false);
  ShowStatusDisplay(kLinePlayACard);
  ASSERT_EQ(Layout.StatusText, "No card fits: click \"Go\".");
  ClickPanel(kGoButton);
  ASSERT_EQ(DiscardPoints(), 0) << "the count of 22 is closed";
  ASSERT_EQ(Game.OpponentRoundPoints, 1) << "one for the go";
  EXPECT_EQ(Layout.StatusText.toStdString(), "Play a card.");
}

TEST_F(ClaimsMouse, WithThePlayEndingAt31TheOpponentsLastCardOnThePlayersGoEndsThePlay) {
  // Under "End At 31 Points" the player's Go and the computer's last card
  // are a Go on both sides: the play is over at 28.
  Options.Play31 = -1;
  WatchRoundSteps();
  GoBeforeTheComputersLastCard();
  EXPECT_EQ(DiscardPoints(), 28) << "no new count begins";
  EXPECT_EQ(Game.OpponentRoundPoints, 1) << "one for the last card";
  EXPECT_EQ(RoundFlowCalls.count("EndRound(0)"), 1) << RoundFlowCalls.join(", ").toStdString();
  EXPECT_EQ(Game.PlayerLiveCards, 2) << "the player's cards stay in his hand";
}

// ---- The claim buttons after a rule change in the discard ----

TEST_F(ClaimsMouse, TheClaimButtonsComeUpAfterARuleChangeDuringTheDiscard) {
  Throwing();
  Hand({Card(1, 2), Card(2, 5), Card(3, 9), Card(4, 13)});
  form->picScoreButts->hide();  // a new deal takes the box off the table
  // Rule Preferences: "Score Flush during Play" ticked, then OK.
  Config.PrefPanel = kPageRules;
  Config.PrefPanelNode = kPrefPanelNodes[kPageRules];
  SetConfigDriver([](ConfigForm& f) {
    QCheckBox* flush = f.Box(kBoxPlayFlush);
    ASSERT_TRUE(flush->isVisible());
    QTest::mouseClick(flush, Qt::LeftButton, {}, QPoint(6, flush->height() / 2));
    ASSERT_TRUE(flush->isChecked());
    QTest::mouseClick(f.OKButton(), Qt::LeftButton);
  });
  ShowConfigWindow();
  SetConfigDriver({});
  ASSERT_NE(Options.PlayFlush, 0);
  EXPECT_FALSE(form->picScoreButts->isVisible()) << "no claim can be made in the discard";

  // The computer leads the play.
  Playing({});
  Game.RoundStarter = kOpponentSide;
  OpponentHolds({Card(1, 6), Card(2, 12), Card(3, 13), Card(4, 1)});
  Game.WhoseTurn = kOpponentSide;
  Game.OpponentTask = kTaskPlay;
  SetPlayStatus(kStatusOpponentActs);
  OpponentsTurn();
  ASSERT_EQ(Game.PlayedCount, 1);
  QPushButton* go = form->cmdScore[kGoButton];
  ASSERT_TRUE(form->picScoreButts->isVisible());
  const QRect box(form->picScoreButts->mapTo(form->Client, QPoint(0, 0)), form->picScoreButts->size());
  EXPECT_TRUE(form->Table->geometry().contains(box)) << "the box stands on the table";
  EXPECT_TRUE(go->isVisible() && go->isEnabled());
  EXPECT_TRUE(form->picScoreButts->rect().contains(go->geometry())) << "its buttons inside it";
}

}  // namespace
