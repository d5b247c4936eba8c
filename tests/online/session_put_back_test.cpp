// A whole online session of this game as the guest, on a real table, from
// the host's first bytes to its end: whatever was on the table before (no
// game at all, or a game in the middle of its play) is exactly what is there
// after, however the session ends, and the player's own files on disk are
// never the online round.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "foundation/app/app_state.h"
#include "foundation/app/helpers.h"
#include "foundation/app/message_box.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "online/online_state.h"
#include "online/session_hooks.h"
#include "platform/core/event_pump.h"
#include "platform/desktop/picture_box.h"
#include "records/backups.h"
#include "records/player_files.h"
#include "records/records_state.h"
#include "records/scoreboard.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/engine/round_flow.h"
#include "rules/engine/session.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/entry.h"
#include "shell/app/layer_services.h"
#include "shell/app/offline_game.h"
#include "shell/window/main_form.h"
#include "shell/window/menus.h"
#include "table/display/display_state.h"
#include "table/display/status_bar.h"
#include "table/display/status_pointer.h"
#include "table/display/status_tips.h"
#include "tests/online/kept_game_fixtures.h"
#include "tests/support/clickable_buttons.h"
#include "tests/support/test_support.h"

namespace {

class SessionPutBack : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    QuickPlay();
    InstallOnlineWindowServices();
    form = std::make_unique<MainForm>();
    SetTheMainForm(form.get());
    LayStandardTable(*form, 800, 600);
    Records.PlayerName = "Gina";
    Options.AutoRestore = -1;
    answers["Duravozo - Online"] = 2;  // the guest is ready for the host's deal
    SetMessageResponder([this](const QString& text, const QString& title) {
      messages << title + "|" + text;
      return answers.value(title, 0);
    });
  }
  void TearDown() override {
    peer.reset();
    SetOnlineSessionHooks(nullptr);
    SetTheMainForm(nullptr);
    form.reset();
    GameTest::TearDown();
  }

  static void GameInPlay() { LayAGameInPlay(); }

  // This side waits as host, its guest comes through the loopback peer, and
  // the player accepts the guest.
  void WaitAsHostForAGuest() {
    peer = std::make_unique<LoopbackPeer>();
    Online.OnlineRole = 1;
    Online.HostWaiting = true;
    Online.ListenPort = peer->Port();
    answers["Duravozo - Guest Acceptance"] = 3;
  }

  // The session up to round 1 dealt. As the guest: the host's acceptance
  // and its deal come in one burst, as a peer sends them. As the host: the
  // guest's opening (offering the level without waits for answers), then its
  // acceptance of the rules, and its readiness as soon as the deal's seed
  // arrives; the host's player accepts the guest. The host's first deal goes
  // on into the round, which waits for the guest's crib throw: instead of
  // it comes the end the test gives.
  void MeetAndDeal(int role, const QByteArray& hostEnd = {}) {
    peer = std::make_unique<LoopbackPeer>();
    Online.OnlineRole = role;
    if (role == 2) {
      peer->Send("~M8/OK=hpc (127.0.0.1)Hank~M8/DF=4102030405");
      ASSERT_TRUE(peer->PumpUntil([] { return Online.OnlineGame && Game.PlayerHandCount == 6; }))
          << messages.join(" / ").toStdString();
      EXPECT_TRUE(OfflineGameKept());
      EXPECT_NE(DealBytes(), before);
      return;
    }
    Online.HostWaiting = true;
    Online.ListenPort = peer->Port();
    answers["Duravozo - Guest Acceptance"] = 3;
    bool dealt = false;
    peer->onData = [this, hostEnd, &dealt](const QByteArray& chunk) {
      if (chunk.contains("PF=")) peer->Send("~M8/HC=gpc (127.0.0.1:1)Gina~M8/xL=3%Gina%");
      if (chunk.contains("DF=")) peer->Send("~M8/AK=DEAL");
      if (chunk.contains("MA=TRUE") && !dealt) {
        dealt = Game.PlayerHandCount == 6 && OfflineGameKept() && DealBytes() != before;
        peer->Send(hostEnd);
      }
    };
    peer->Send("~M8/xL=3%Gina%~M8/PF=Y130");
    ASSERT_TRUE(peer->PumpUntil([] { return Online.OnlineRole == 0; })) << messages.join(" / ").toStdString();
    EXPECT_TRUE(dealt) << "the host dealt round 1 with the offline game aside";
  }

  // The session ends by the peer's doing; a move under way finishes first.
  void EndsBy(const QByteArray& bytes) {
    peer->Send(bytes);
    ASSERT_TRUE(peer->PumpUntil([] {
      if (Online.DropPending != 0 && Game.MustWait) ClearMustWait();
      return Online.OnlineRole == 0;
    })) << messages.join(" / ").toStdString();
  }

  void ExitDuringASession(bool peerClosesAtOnce);

  // The main window on the screen and the program's real boxes: each box is
  // noted in shown (title|text) and answered with the button its title is
  // given in choices ("OK" otherwise), clicked where it is drawn.
  std::unique_ptr<MessageBoxAnswerer> AnswerTheRealBoxes(const QHash<QString, QString>& choices) {
    form->show();
    SetMessageResponder({});
    return std::make_unique<MessageBoxAnswerer>([this, choices](QWidget* box) {
      auto* label = box->findChild<QLabel*>("Label1_0");
      shown << box->windowTitle() + "|" + (label ? label->text() : QString());
      ClickCaptionWhereDrawn(box, choices.value(box->windowTitle(), "OK"));
    });
  }

  // Clicks element e of the status bar where it is drawn; false when the bar draws none.
  bool ClickOnTheBar(int e) {
    const int y = Layout.ButtonSize / 2 + 3;
    for (int x = 0; x < form->picStatusBar->width(); ++x)
      if (WhereMouseOnStatus(x, y) == e) {
        QTest::mouseClick(form->picStatusBar, Qt::LeftButton, {}, QPoint(x + Layout.ButtonSize / 2, y));
        return true;
      }
    return false;
  }

  // Opens the Online menu with a click on the menu bar and clicks the item
  // where it is drawn, as the player chooses it.
  void ChooseOnTheOnlineMenu(const char* item) {
    auto* online = form->findChild<QMenu*>("menuOnline");
    auto* action = form->findChild<QAction*>(item);
    ASSERT_TRUE(online && action);
    QMenuBar* bar = form->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(online->menuAction()).center());
    ASSERT_TRUE(LoopbackPeer::PumpFor([&] { return online->isVisible(); })) << "the Online menu did not open";
    ASSERT_TRUE(action->isEnabled()) << item;
    QTest::mouseClick(online, Qt::LeftButton, {}, online->actionGeometry(action).center());
  }

  // Where the guest's session from the idle table ends, before he deals.
  enum class GuestEnd { kAutoPilotAwaitsTheThrow, kRoundNoticeUp, kAutoPilotBeforeTheFirstDeal };
  void GuestRestsThenDeals(GuestEnd where);

  std::unique_ptr<MainForm> form;
  std::unique_ptr<LoopbackPeer> peer;
  QByteArray before;
  QHash<QString, int> answers;
  QStringList shown;
};

const char* const kRestored = "Duravozo - Resuming Offline Game|Your offline game has been restored.";

// Two ways the peer ends a session: it leaves, or it sends what is no message.
const struct {
  const char* name;
  QByteArray end;
} kPeerEnds[] = {{"the peer leaves", "~M8/EX=OK"}, {"the peer sends junk", "hello\r\n"}};

}  // namespace

// From a table with no game, the start button up: after the session,
// which ends in the middle of the round's play, the table has no game
// again, with the deal it had and the start button, and nothing is said of
// an offline game.
TEST_F(SessionPutBack, ASessionFromTheIdleTableLeavesNoGame) {
  for (const auto& e : kPeerEnds) {
    SCOPED_TRACE(e.name);
    messages.clear();
    systemBoxes.clear();
    ShowStartButton(false);
    before = DealBytes();
    ASSERT_TRUE(Game.NewGamePending);
    ASSERT_NO_FATAL_FAILURE(MeetAndDeal(2));
    Game.RoundPhase = kPhasePlay;  // the round has reached its play
    ASSERT_NO_FATAL_FAILURE(EndsBy(e.end));
    EXPECT_TRUE(Game.NewGamePending);
    EXPECT_TRUE(Layout.AwaitingStart) << "the start button is back";
    EXPECT_EQ(DealBytes(), before) << "the online round stayed";
    EXPECT_FALSE(OfflineGameKept());
    EXPECT_TRUE(messages.filter("Offline Game").isEmpty()) << messages.join(" / ").toStdString();
    EXPECT_TRUE(systemBoxes.isEmpty()) << systemBoxes.join(" / ").toStdString();
    EXPECT_FALSE(QFile::exists(GameBackupPath(1))) << "no game of the player's was saved";
  }
}

// The end of a session from the idle table opens the Assist menu's AutoStep
// while the Deal waits. AutoStep chosen there deals a game of its own; run a
// few steps with Next and Stop where the bar draws them and ended "As Was",
// it leaves the table waiting for the Deal with the Deal's prompt, and the
// player's deal is his own, not the cards AutoStep showed him.
TEST_F(SessionPutBack, AutoStepAtTheDealAfterASessionLeavesThePlayerHisOwnDeal) {
  form->show();
  LoadPlayerScoreboard();
  ShowStartButton(false);
  before = DealBytes();
  ASSERT_NO_FATAL_FAILURE(MeetAndDeal(2));
  ASSERT_NO_FATAL_FAILURE(EndsBy("~M8/EX=OK"));
  ASSERT_TRUE(Layout.AwaitingStart);
  ASSERT_TRUE(Game.NewGamePending);
  ASSERT_TRUE(MenuItem("menuautostep")->isEnabled());
  const QString prompt = Layout.StatusText;

  const auto click = [this](int e) { return ClickOnTheBar(e); };
  // The six cards of the player's hand and the starter, as dealt.
  const auto dealt = [] {
    QList<int> cards(std::begin(Game.PlayerHand) + 1, std::begin(Game.PlayerHand) + 1 + Game.PlayerHandCount);
    std::sort(cards.begin(), cards.end());
    cards << Game.Stock[Game.StockIndex];
    return cards;
  };
  answers["Duravozo AutoStep"] = 1;  // OK to start; "As Was" at the end
  QList<int> shown;
  int nexts = 0, stops = 0;
  QTimer presser;
  QObject::connect(&presser, &QTimer::timeout, [&] {
    if (!Scoring.AutoPlayActive || !Scoring.AutoPlayLoop || Layout.ButtonState[0] != 2 || Scoring.AutoStepRequested)
      return;
    if (shown.isEmpty() && Game.RoundPhase == kPhaseThrow && Game.PlayerHandCount == 6) shown = dealt();
    if (nexts < 3 || shown.isEmpty()) {
      ++nexts;
      click(2);  // Next
    } else if (++stops == 1) {
      click(3);  // Stop
    } else {
      ProcessAPButton(3, 0);  // the click did not stop the run: stopped all the same
    }
  });
  presser.start(0);
  messages.clear();
  emit MenuOf("menuAssistant")->aboutToShow();
  MenuItem("menuautostep")->trigger();
  presser.stop();
  ASSERT_EQ(shown.size(), 7) << "AutoStep dealt no round";
  EXPECT_EQ(stops, 1) << "Stop clicked where the bar draws it did not stop the run";
  ASSERT_FALSE(Scoring.AutoPlayActive);
  ASSERT_TRUE(Layout.AwaitingStart) << "the table waits for the Deal again";
  EXPECT_EQ(Layout.StatusText.toStdString(), prompt.toStdString()) << "the prompt of the Deal";

  ASSERT_TRUE(click(998));  // Deal
  ASSERT_TRUE(QTest::qWaitFor([] { return !Game.NewGamePending && Game.RoundPhase == kPhaseThrow; }, 60000));
  EXPECT_NE(dealt(), shown) << "the player is dealt the cards AutoStep showed him";
  EXPECT_EQ(messages.filter(QRegularExpression("^Game 1 - Round 1\\|")).size(), 1)
      << messages.join(" / ").toStdString();
}

// A guest joins from the idle table, the start button up, and the host
// leaves: while the guest's AutoPilot, chosen on the Online menu at his first
// throw, waits for the host's throw; while the first deal's round notice is
// up; or while the AutoPilot, chosen as soon as the host accepted him, runs
// before the host's first deal. He is told that his opponent has
// disconnected, rests at the Deal of the idle table given back, and clicks
// the Deal where it is drawn: his round is dealt, told once, and stands for
// his throw (its turn file written), and nothing of the session comes after
// it to take the table back.
void SessionPutBack::GuestRestsThenDeals(GuestEnd where) {
  const char* const kNotice = "Game 1 - Round 1|";
  const char* const kTold = "Duravozo - Offline|Your opponent has disconnected.";
  form->show();
  LoadPlayerScoreboard();
  ShowStartButton(false);
  before = DealBytes();
  SetMessageResponder({});
  bool noticeUp = false;
  const MessageBoxAnswerer answerer([&](QWidget* box) {
    auto* label = box->findChild<QLabel*>("Label1_0");
    shown << box->windowTitle() + "|" + (label ? label->text() : QString());
    if (where == GuestEnd::kRoundNoticeUp && !noticeUp && shown.last().startsWith(kNotice)) {
      // The host leaves while the player reads the round's notice.
      noticeUp = true;
      peer->Send("~M8/EX=OK");
      LoopbackPeer::PumpFor([] { return Online.LinkLost; });
    }
    ClickCaptionWhereDrawn(box, "OK");
  });
  peer = std::make_unique<LoopbackPeer>();
  Online.OnlineRole = 2;
  const auto atRest = [] { return !App.MessageBoxOpen && platform::AtMainEventLoop(); };
  if (where == GuestEnd::kAutoPilotBeforeTheFirstDeal) {
    peer->Send("~M8/OK=hpc (127.0.0.1)Hank");
    ASSERT_TRUE(peer->PumpUntil([&] { return Online.OnlineGame && atRest(); })) << shown.join(" / ").toStdString();
    // The host's seed comes while the AutoPilot runs, and the host leaves.
    QTimer seedAndLeave;
    QObject::connect(&seedAndLeave, &QTimer::timeout, [&] {
      if (!Scoring.AutopilotOn) return;
      seedAndLeave.stop();
      peer->Send("~M8/DF=4102030405~M8/EX=OK");
    });
    seedAndLeave.start(0);
    ASSERT_NO_FATAL_FAILURE(ChooseOnTheOnlineMenu("menuAutopilot"));
  } else {
    peer->Send("~M8/OK=hpc (127.0.0.1)Hank~M8/DF=4102030405");
    ASSERT_TRUE(peer->PumpUntil([&] {
      return (Online.OnlineGame && Game.PlayStatus == kStatusPlayerThrows && atRest()) || Online.LinkLost;
    })) << shown.join(" / ").toStdString();
    if (where == GuestEnd::kAutoPilotAwaitsTheThrow) {
      ASSERT_TRUE(OfflineGameKept());
      // The host awaits the guest's throw, and leaves once it has reached it.
      peer->Send("~M8/MA=TRUE");
      ASSERT_TRUE(peer->PumpUntil([] { return Online.PeerWaiting; }));
      peer->onData = [&](const QByteArray& chunk) {
        if (chunk.contains("OR=")) peer->Send("~M8/EX=OK");
      };
      ASSERT_NO_FATAL_FAILURE(ChooseOnTheOnlineMenu("menuAutopilot"));
    }
  }
  ASSERT_TRUE(peer->PumpUntil([&] { return Online.OnlineRole == 0 && !Online.SessionEnding && atRest(); }))
      << shown.join(" / ").toStdString();
  ASSERT_EQ(shown.filter(kTold).size(), 1) << shown.join(" / ").toStdString();
  ASSERT_TRUE(Layout.AwaitingStart) << "the Deal of the idle table";
  EXPECT_EQ(DealBytes(), before) << "the idle table came back";
  EXPECT_FALSE(OfflineGameKept());
  EXPECT_FALSE(Scoring.AutopilotOn);

  const qsizetype told = shown.size();
  ASSERT_TRUE(ClickOnTheBar(kBarStartLabel));
  const QString throwTurn = TurnFilePath(1, 1, 0);
  EXPECT_TRUE(peer->PumpUntil([&] {
    return !Game.NewGamePending && Game.PlayStatus == kStatusPlayerThrows && Game.PlayerHandCount == 6 &&
           QFile::exists(throwTurn) && atRest();
  })) << shown.join(" / ").toStdString();
  EXPECT_FALSE(Layout.AwaitingStart) << "the Deal is up again";
  EXPECT_FALSE(DealHeldAtStartButton());
  EXPECT_NE(DealBytes(), before) << "the round dealt was taken back";
  EXPECT_EQ(shown.mid(told).filter(kNotice).size(), 1) << shown.join(" / ").toStdString();
  EXPECT_EQ(shown.mid(told).size(), 1) << shown.join(" / ").toStdString();
}

TEST_F(SessionPutBack, AGuestBackFromASessionEndedUnderItsAutoPilotDealsHisOwnRound) {
  GuestRestsThenDeals(GuestEnd::kAutoPilotAwaitsTheThrow);
}

TEST_F(SessionPutBack, AGuestBackFromASessionEndedAtItsRoundNoticeDealsHisOwnRound) {
  GuestRestsThenDeals(GuestEnd::kRoundNoticeUp);
}

TEST_F(SessionPutBack, AGuestBackFromASessionEndedBeforeItsFirstDealDealsHisOwnRound) {
  GuestRestsThenDeals(GuestEnd::kAutoPilotBeforeTheFirstDeal);
}

// A guest chooses the AutoPilot on the Online menu as soon as the host has
// accepted him, before the host's first deal. The AutoPilot plays from the
// menu's own command, a loop between its moves: the question whether he is
// ready for the host's deal is asked all the same, the deal is made, and the
// AutoPilot throws his cards to the crib.
TEST_F(SessionPutBack, AGuestWhoChoosesTheAutoPilotBeforeTheFirstDealIsAskedAndItPlays) {
  form->show();
  ShowStartButton(false);
  const auto answerer = AnswerTheRealBoxes({});
  peer = std::make_unique<LoopbackPeer>();
  Online.OnlineRole = 2;
  peer->Send("~M8/OK=hpc (127.0.0.1)Hank");
  ASSERT_TRUE(peer->PumpUntil([] { return Online.OnlineGame && !App.MessageBoxOpen && platform::AtMainEventLoop(); }))
      << shown.join(" / ").toStdString();
  bool seeded = false, awaited = false, thrown = false, gaveUp = false;
  peer->onData = [&](const QByteArray& chunk) {
    if (!thrown && chunk.contains("OR=")) {
      thrown = true;
      peer->Send("~M8/EX=OK");
    }
  };
  // The host's seed comes once the AutoPilot runs; the host awaits the
  // guest's throw once it has been dealt.
  QTimer host;
  QObject::connect(&host, &QTimer::timeout, [&] {
    if (!seeded && Scoring.AutopilotOn) {
      seeded = true;
      peer->Send("~M8/DF=4102030405");
    }
    if (seeded && !awaited && Online.OnlineGame && Game.PlayerHandCount == 6 && Game.RoundPhase == kPhaseThrow) {
      awaited = true;
      peer->Send("~M8/MA=TRUE");
    }
  });
  host.start(10);
  // Bounded only for an AutoPilot that never plays: the host then leaves,
  // which ends its loop.
  QTimer::singleShot(60000, &host, [&] {
    if (thrown) return;
    gaveUp = true;
    peer->Send("~M8/EX=OK");
  });
  ASSERT_NO_FATAL_FAILURE(ChooseOnTheOnlineMenu("menuAutopilot"));
  host.stop();
  EXPECT_TRUE(peer->PumpUntil([] { return Online.OnlineRole == 0 && !Online.SessionEnding && !App.MessageBoxOpen; }))
      << shown.join(" / ").toStdString();
  EXPECT_FALSE(gaveUp) << "the AutoPilot held the host's first deal back: " << shown.join(" / ").toStdString();
  EXPECT_EQ(shown.filter(QRegularExpression("^Duravozo - Online\\|Connection confirmed")).size(), 1)
      << shown.join(" / ").toStdString();
  EXPECT_TRUE(thrown) << "the AutoPilot threw nothing: " << peer->Received().toStdString();
}

// From a game in its play, as guest or as host: junk from the peer ends the
// session with its message, the same game comes back, told, and the
// player's files written after the session are those of that game.
TEST_F(SessionPutBack, ASessionDuringAGameGivesTheGameBackExactly) {
  for (const int role : {2, 1}) {
    SCOPED_TRACE(role == 1 ? "host" : "guest");
    messages.clear();
    GameInPlay();
    WriteBackup(1);
    SaveScoreboard(1);
    const QByteArray game = readAll(GameBackupPath(1));
    const QByteArray scores = readAll(ScoreboardPath(Records.PlayerName));
    before = DealBytes();
    if (role == 2) {
      ASSERT_NO_FATAL_FAILURE(MeetAndDeal(role));
      ASSERT_NO_FATAL_FAILURE(EndsBy("hello\r\n"));
    } else {
      ASSERT_NO_FATAL_FAILURE(MeetAndDeal(role, "hello\r\n"));
    }
    EXPECT_EQ(messages.filter("Your opponent's program sent text that is no message").size(), 1)
        << messages.join(" / ").toStdString();
    EXPECT_EQ(messages.filter(kRestored).size(), 1) << messages.join(" / ").toStdString();
    EXPECT_EQ(PeerSocketStateNow(), kSocketClosed) << "the session ended: nobody is waited for";
    EXPECT_FALSE(Game.NewGamePending);
    EXPECT_EQ(DealBytes(), before);
    EXPECT_TRUE(systemBoxes.isEmpty()) << systemBoxes.join(" / ").toStdString();
    EXPECT_EQ(readAll(GameBackupPath(1)), game) << "the files on disk were not touched";
    WriteBackup(1);
    SaveScoreboard(1);
    EXPECT_EQ(readAll(GameBackupPath(1)), game);
    EXPECT_EQ(readAll(ScoreboardPath(Records.PlayerName)), scores);
  }
}

// A session from a game in its play, on the screen, with the real boxes:
// the game put back shows its claim buttons as the player left them, with no
// keyboard mark on any of them (the player never tabbed to one), however the
// session ends.
TEST_F(SessionPutBack, TheTablePutBackMarksNoClaimButtonAsHavingTheKeyboard) {
  const auto answerer = AnswerTheRealBoxes({{"Duravozo - Online", "OK"}});
  for (const auto& e : kPeerEnds) {
    SCOPED_TRACE(e.name);
    shown.clear();
    GameInPlay();
    ASSERT_NO_FATAL_FAILURE(MeetAndDeal(2));
    ASSERT_NO_FATAL_FAILURE(EndsBy(e.end));
    ASSERT_TRUE(LoopbackPeer::PumpFor([] { return !App.MessageBoxOpen; })) << shown.join(" / ").toStdString();
    // The last box gone, the game's window is the player's again.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(shown.filter(kRestored).size(), 1) << shown.join(" / ").toStdString();
    ASSERT_TRUE(form->picScoreButts->isVisible()) << "the claim buttons of the play are up";
    QWidget* keyboard = QApplication::focusWidget();
    const QImage drawn = form->picScoreButts->grab().toImage();
    for (int k = 0; k <= 5; ++k) {
      QPushButton* claim = form->cmdScore[k];
      SCOPED_TRACE(claim->text().toStdString());
      EXPECT_NE(keyboard, claim) << "the keyboard on a claim button";
    }
    // By the pixels: the buttons drawn are those of a window whose keyboard is elsewhere.
    form->cmdScore[6]->setFocus();
    EXPECT_EQ(form->picScoreButts->grab().toImage(), drawn) << "a keyboard mark on a claim button";
  }
}

// The guest's session ends after the host accepted it and before the host's
// first deal, while the AutoPilot was on: nothing was set aside, so nothing
// is put back, and the Online menu offers to start the AutoPilot again.
TEST_F(SessionPutBack, ASessionEndedBeforeItsFirstDealOffersTheAutoPilotAgain) {
  before = DealBytes();
  peer = std::make_unique<LoopbackPeer>();
  Online.OnlineRole = 2;
  peer->Send("~M8/OK=hpc (127.0.0.1)Hank");
  ASSERT_TRUE(peer->PumpUntil([] { return Online.OnlineGame; })) << messages.join(" / ").toStdString();
  SetItemCaption("menuAutopilot", "&AutoPilot Off");  // as the menu shows it while the AutoPilot runs
  ASSERT_EQ(ItemCaption("menuAutopilot"), "&AutoPilot Off");
  ASSERT_NO_FATAL_FAILURE(EndsBy("~M8/EX=OK"));
  EXPECT_EQ(ItemCaption("menuAutopilot"), "&AutoPilot");
  EXPECT_FALSE(OfflineGameKept());
  EXPECT_EQ(DealBytes(), before);
  EXPECT_TRUE(messages.filter("Offline Game").isEmpty()) << messages.join(" / ").toStdString();
}

// The guest's player answers the first deal's box with "Disconnect", clicked
// where it is drawn. The host sees the guest leave as the link says (its
// "EX", then the link closed) and is never told it is ready; nothing of the
// player's was set aside, so the table is what it was; and the player is
// told once that he is offline, as on a Disconnect at any other time. The
// game then answers him: its Game menu opens on a click on the menu bar.
TEST_F(SessionPutBack, AGuestWhoDisconnectsAtTheFirstDealIsToldHeIsOffline) {
  const auto answerer = AnswerTheRealBoxes({{"Duravozo - Online", "Disconnect"}});
  for (const bool gameInPlay : {false, true}) {
    SCOPED_TRACE(gameInPlay ? "a game in play" : "no game");
    shown.clear();
    if (gameInPlay) GameInPlay();
    before = DealBytes();
    peer = std::make_unique<LoopbackPeer>();
    Online.OnlineRole = 2;
    peer->Send("~M8/OK=hpc (127.0.0.1)Hank~M8/DF=4102030405");
    ASSERT_TRUE(peer->PumpUntil([&] { return peer->Closed() && Online.OnlineRole == 0 && !App.MessageBoxOpen; }))
        << shown.join(" / ").toStdString() << " / sent: " << peer->Received().toStdString();
    EXPECT_TRUE(peer->Received().endsWith("~M8/EX=OK")) << peer->Received().toStdString();
    EXPECT_FALSE(peer->Received().contains("DEAL")) << "the host is never told the guest is ready";
    EXPECT_FALSE(Online.OnlineGame);
    EXPECT_FALSE(OfflineGameKept());
    EXPECT_EQ(DealBytes(), before) << "the table is what it was";

    auto* game = form->findChild<QMenu*>("menuGame");
    ASSERT_NE(game, nullptr);
    QMenuBar* bar = form->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(game->menuAction()).center());
    EXPECT_TRUE(LoopbackPeer::PumpFor([&] { return game->isVisible(); })) << "the Game menu did not open";
    game->close();
    // Every box of the session has been answered by now (one still open
    // would have kept the menu shut).
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown[0].startsWith("Duravozo - Online|Connection confirmed.")) << shown[0].toStdString();
    EXPECT_EQ(shown.mid(1).join(" / ").toStdString(), "Duravozo - Offline|You are no longer online.");
  }
}

// The player leaves after the session's first deal: the guest by Online >
// Disconnect while he is to throw to the crib, the host by "Disconnect" in
// the box that waits for the guest's readiness, each clicked where it is
// drawn. The peer gets this side's "EX" and the link closes. A player whose
// own game was set aside is told that it is back, and nothing more (nothing
// at all when he asked for minimal online dialog); one whose table had no
// game is told once that he is offline.
TEST_F(SessionPutBack, APlayerWhoLeavesAfterTheFirstDealIsToldOnce) {
  const auto answerer =
      AnswerTheRealBoxes({{"Duravozo - Guest Acceptance", "Accept"}, {"Awaiting Confirmation", "Disconnect"}});
  auto chooseDisconnect = [&] { ChooseOnTheOnlineMenu("menuonlinedisconnect"); };
  const char* const kOffline = "Duravozo - Offline|You are no longer online.";
  const struct {
    const char* name;
    int role;
    bool gameInPlay;
    bool minimalDialog;
    const char* told;  // the box of the end, "" none
  } cases[] = {
      {"guest, no game", 2, false, false, kOffline},
      {"host, no game", 1, false, false, kOffline},
      {"guest with minimal dialog, no game", 2, false, true, kOffline},
      {"guest, a game in play", 2, true, false, kRestored},
      {"host, a game in play", 1, true, false, kRestored},
      {"guest with minimal dialog, a game in play", 2, true, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    shown.clear();
    Options.OnlineMinDialog = c.minimalDialog ? 1 : 0;
    if (c.gameInPlay) GameInPlay();
    before = DealBytes();
    peer = std::make_unique<LoopbackPeer>();
    Online.OnlineRole = c.role;
    if (c.role == 2) {
      peer->Send("~M8/OK=hpc (127.0.0.1)Hank~M8/DF=4102030405");
      ASSERT_TRUE(peer->PumpUntil([] { return Online.OnlineGame && Game.PlayerHandCount == 6 && !App.MessageBoxOpen; }))
          << shown.join(" / ").toStdString();
      ASSERT_TRUE(OfflineGameKept());
      ASSERT_NO_FATAL_FAILURE(chooseDisconnect());
    } else {
      Online.HostWaiting = true;
      Online.ListenPort = peer->Port();
      peer->onData = [&](const QByteArray& chunk) {
        if (chunk.contains("PF=")) peer->Send("~M8/HC=gpc (127.0.0.1:1)Gina~M8/xL=3%Gina%");
      };
      peer->Send("~M8/xL=3%Gina%~M8/PF=Y130");
    }
    ASSERT_TRUE(peer->PumpUntil([&] { return peer->Closed() && Online.OnlineRole == 0 && !App.MessageBoxOpen; }))
        << shown.join(" / ").toStdString() << " / sent: " << peer->Received().toStdString();
    EXPECT_TRUE(peer->Received().endsWith("EX=OK")) << peer->Received().toStdString();
    EXPECT_FALSE(OfflineGameKept());
    // (A game in play coming back exactly is the matter of the tests above.)
    if (!c.gameInPlay) {
      EXPECT_EQ(DealBytes(), before) << "the table is what it was";
    }
    QStringList ends = shown.filter(QRegularExpression("^Duravozo - (Offline|Resuming Offline Game)\\|"));
    const QString told = c.told;
    EXPECT_EQ(ends.size(), told.isEmpty() ? 0 : 1) << shown.join(" / ").toStdString();
    EXPECT_EQ(ends.value(0).left(told.size()).toStdString(), c.told);
  }
}

// Exit in the middle of an online round: the peer is told, the player is
// told that the offline game is back (his own leaving is no departure of his
// opponent's, even when the peer closes the moment the "EX" reaches it), and
// the game of the player's that the session set aside is the one saved for
// the next start.
void SessionPutBack::ExitDuringASession(bool peerClosesAtOnce) {
  GameInPlay();
  const QString saved = GameBackupPath(1);
  WriteBackup(1);
  const QByteArray game = readAll(saved);
  KillFile(saved);  // the game in play was never saved before
  before = DealBytes();
  ASSERT_NO_FATAL_FAILURE(MeetAndDeal(2));
  if (peerClosesAtOnce)
    peer->onData = [this](const QByteArray& chunk) {
      if (chunk.contains("EX=OK")) peer->Close();
    };
  Options.NoRUSure = -1;
  EndSession(kEndByUser);
  EXPECT_TRUE(peer->PumpUntil([&] { return peer->Received().contains("EX=OK"); })) << peer->Received().toStdString();
  EXPECT_EQ(readAll(saved), game);
  EXPECT_EQ(DealBytes(), before);
  EXPECT_TRUE(systemBoxes.isEmpty()) << systemBoxes.join(" / ").toStdString();
  EXPECT_TRUE(messages.filter("Your opponent has disconnected").isEmpty()) << messages.join(" / ").toStdString();
  EXPECT_EQ(messages.filter(kRestored).size(), 1) << messages.join(" / ").toStdString();
}

TEST_F(SessionPutBack, ExitDuringASessionTellsThePeerAndSavesTheOfflineGame) { ExitDuringASession(false); }

TEST_F(SessionPutBack, ExitDuringASessionIsNoDepartureOfThePeersWhenThePeerClosesAtOnce) { ExitDuringASession(true); }

// The window closed (by the player, or by the desktop asking the program to
// end) in the middle of an online round: as with Exit, the peer is told and
// the offline game is the one saved.
TEST_F(SessionPutBack, ClosingTheWindowDuringASessionTellsThePeerAndSavesTheOfflineGame) {
  GameInPlay();
  const QString saved = GameBackupPath(1);
  WriteBackup(1);
  const QByteArray game = readAll(saved);
  KillFile(saved);
  before = DealBytes();
  ASSERT_NO_FATAL_FAILURE(MeetAndDeal(2));
  bool cancel = false;
  form->Form_QueryUnload(cancel, kCloseByUser);
  EXPECT_FALSE(cancel);
  EXPECT_TRUE(peer->PumpUntil([&] { return peer->Received().contains("EX=OK"); })) << peer->Received().toStdString();
  EXPECT_EQ(readAll(saved), game);
  EXPECT_TRUE(systemBoxes.isEmpty()) << systemBoxes.join(" / ").toStdString();
}

// The guest breaks the protocol while the host waits for its readiness: the
// "Awaiting Confirmation" box closes, and the player is told why the session
// ended.
TEST_F(SessionPutBack, AFaultOfTheGuestDuringAwaitingConfirmationClosesItAndIsTold) {
  WaitAsHostForAGuest();
  peer->onData = [&](const QByteArray& chunk) {
    if (chunk.contains("PF=")) peer->Send("~M8/HC=gpc (127.0.0.1:1)Gina~M8/xL=3%Gina%");
  };
  SetMessageResponder([&](const QString& text, const QString& title) {
    messages << title + "|" + text;
    if (title == "Awaiting Confirmation") {
      peer->Send("~M8/O1=x");
      LoopbackPeer::PumpFor([] { return Online.LinkLost; });
      return 0;
    }
    return answers.value(title, 0);
  });
  peer->Send("~M8/xL=3%Gina%~M8/PF=Y130");
  ASSERT_TRUE(peer->PumpUntil([] { return Online.OnlineRole == 0; })) << messages.join(" / ").toStdString();
  // Told once the box is gone (a box cannot open over another).
  auto at = [&](const QString& start) {
    for (int i = 0; i < messages.size(); ++i)
      if (messages[i].startsWith(start)) return i;
    return -1;
  };
  const int asked = at("Awaiting Confirmation|");
  const int told = at("Duravozo - Offline|Your opponent's program sent a message that is not well formed");
  EXPECT_GE(asked, 0) << messages.join(" / ").toStdString();
  EXPECT_GT(told, asked) << messages.join(" / ").toStdString();
  EXPECT_FALSE(Online.OnlineGame);
  EXPECT_FALSE(OfflineGameKept());
  EXPECT_EQ(Game.PlayerHandCount, 0) << "nothing was dealt";
}

// The guest acknowledges the host's acceptance right after the host has sent
// the deal's seed: that is no readiness to deal. The host's "Awaiting
// Confirmation" stays up until the guest's player is ready.
TEST_F(SessionPutBack, TheHostDealsOnlyWhenTheGuestIsReady) {
  WaitAsHostForAGuest();
  bool seedCame = false, toldEarly = false, dealt = false;
  peer->onData = [&](const QByteArray& chunk) {
    if (chunk.contains("PF=")) peer->Send("~M8/HC=gpc (127.0.0.1:1)Gina~M8/xL=3%Gina%");
    if (chunk.contains("DF=")) seedCame = true;
    // The host has dealt and waits for the guest's throw: the test ends here.
    if (chunk.contains("MA=TRUE") && !dealt) {
      dealt = Game.PlayerHandCount == 6;
      peer->Send("~M8/1%EX=OK\r\n");
    }
  };
  SetMessageResponder([&](const QString& text, const QString& title) {
    messages << title + "|" + text;
    if (title == "Awaiting Confirmation") {
      // The box stands while the guest acknowledges the acceptance.
      EXPECT_TRUE(seedCame);
      peer->Send("~M8/AK=OK");
      LoopbackPeer::PumpFor([] { return false; }, 300);
      toldEarly = !messages.filter("ready for you to deal").isEmpty();
      peer->Send("~M8/AK=DEAL");
      // The readiness closes the box; the player is told once it is gone.
      LoopbackPeer::PumpFor([] { return Online.DealAcknowledged; });
      return 0;
    }
    return answers.value(title, 0);
  });
  peer->Send("~M8/xL=3%Gina%~M8/PF=Y130");
  ASSERT_TRUE(peer->PumpUntil([] { return Online.OnlineRole == 0; })) << messages.join(" / ").toStdString();
  EXPECT_TRUE(dealt);
  EXPECT_FALSE(toldEarly) << messages.join(" / ").toStdString();
  EXPECT_EQ(messages.filter("The opponent is ready for you to deal.").size(), 1) << messages.join(" / ").toStdString();
}
