// AutoPlay and AutoStep started from the menus of a real main window: the
// run plays, the status bar's controls step and stop it, and the player's
// game comes back.

#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "foundation/app/app_state.h"
#include "foundation/app/helpers.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "records/backups.h"
#include "records/player_files.h"
#include "records/records_state.h"
#include "records/scoreboard.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/round_end.h"
#include "rules/engine/round_flow.h"
#include "rules/scoring/autoplay.h"
#include "rules/scoring/commentary_track.h"
#include "rules/scoring/pegboard.h"
#include "rules/scoring/scoring_state.h"
#include "shell/record_windows/switch_form.h"
#include "table/display/display_state.h"
#include "table/display/status_pointer.h"
#include "table/display/status_tips.h"
#include "tests/shell/commands/commands_support.h"

namespace {

class SelfPlayMenus : public CommandsTest {
 protected:
  void SetUp() override {
    CommandsTest::SetUp();
    LayTable();
    Records.PlayerName = "Bob";
    LoadPlayerScoreboard();
    SetEndRoundResponder([](const QString&, const QString&) { return kEndRoundOk; });
    Game.GameNumber = 1;
    Options.AutoStart = -1;  // the deal goes on without the start button
    StartRound(true);
    ASSERT_FALSE(Game.NewGamePending);
    Game.MustWait = false;
  }
  void TearDown() override {
    SetEndRoundResponder({});
    SetAutoPlayerChooser({});
    SetScenarioTrackObserver({});
    CommandsTest::TearDown();
  }
  QByteArray GameImage() {
    WriteBackup(4);
    const QByteArray image = readAll(GameBackupPath(4));
    QFile::remove(GameBackupPath(4));
    return image;
  }
};

TEST_F(SelfPlayMenus, AutoPlayPlaysUnderTheSkillsNameAndGivesTheGameBack) {
  const QByteArray image = GameImage();
  SetAutoPlayerChooser([] { return AutoPlayerChoice{3, true, true}; });
  int games = 0;
  QString nameDuringRun;
  SetScenarioTrackObserver([&](int, int code, int) {
    if (code == 122 || code == 123) {
      nameDuringRun = Records.PlayerName;
      if (++games == 2) EnactAutoPlay(false);
    }
  });
  Choose("menuAutoPlay");
  EXPECT_EQ(games, 2);
  EXPECT_EQ(nameDuringRun, "Expert");
  EXPECT_EQ(Records.PlayerName, "Bob");
  EXPECT_EQ(GameImage(), image);
  EXPECT_FALSE(Scoring.AutoPlayActive);
  EXPECT_FALSE(Game.MustWait);
  EXPECT_TRUE(TakeMessages().contains("Duravozo AutoPlayer|Finished.  Resume your game."));
}

// AutoPlay deals from seeds of its own; the player's game it gives back deals
// its next rounds from the game's own seed, whether or not the game was kept
// on the scoreboard for the next start.
TEST_F(SelfPlayMenus, TheGameGivenBackDealsOnFromItsOwnSeed) {
  for (const bool autoRestore : {false, true}) {
    SCOPED_TRACE(autoRestore ? "kept for the next start" : "not kept");
    Options.AutoRestore = autoRestore;
    SaveScoreboard(1);  // the scoreboard as the player keeps it
    const double seed = Game.SavedSeed;
    ASSERT_NE(seed, -1);
    SetAutoPlayerChooser([] { return AutoPlayerChoice{3, true, true}; });
    SetScenarioTrackObserver([&](int, int code, int) {
      if (code == 122 || code == 123) EnactAutoPlay(false);
    });
    Choose("menuAutoPlay");
    SetScenarioTrackObserver({});
    ASSERT_FALSE(Scoring.AutoPlayActive);
    EXPECT_EQ(Game.SavedSeed, seed);
  }
}

// What the player finds when AutoPlay is stopped, by what the table held
// when it was started: his game back as it was, or else his next round dealt
// (stopping AutoPlay lets go of a start button that was waiting) -- but no
// deal while the program is closing.
TEST_F(SelfPlayMenus, StoppingAutoPlayGivesTheGameBackOrDealsTheNextRound) {
  struct Case {
    const char* table;
    bool gameInProgress;
    bool awaitingStart;
    bool closing;
    bool dealt;
  };
  for (const Case& c : {Case{"game in progress", true, false, false, false},
                        Case{"waiting for the start button", false, true, false, true},
                        Case{"between games", false, false, false, true},
                        Case{"between games, closing", false, false, true, false}}) {
    SCOPED_TRACE(c.table);
    if (!c.gameInProgress) {
      ClearInGameVariables();
      NoteNewGamePending(true);
      Game.RoundPhase = kPhaseDeal;
      Game.PlayerHandCount = Game.OpponentHandCount = 0;
    }
    Layout.AwaitingStart = c.awaitingStart;
    const QByteArray image = GameImage();
    TakeMessages();
    SetAutoPlayerChooser([] { return AutoPlayerChoice{3, true, true}; });
    SetScenarioTrackObserver([&](int, int code, int) {
      if (code == 122 || code == 123) {
        if (c.closing) App.ShuttingDown = true;
        EnactAutoPlay(false);
      }
    });
    Choose("menuAutoPlay");
    SetScenarioTrackObserver({});
    const bool closing = App.ShuttingDown;
    App.ShuttingDown = false;
    const QStringList shown = TakeMessages();
    const qsizetype finished = shown.indexOf("Duravozo AutoPlayer|Finished.  Resume your game.");
    ASSERT_GE(finished, 0) << shown.join("\n").toStdString();
    EXPECT_EQ(closing, c.closing);
    // The deal's notice comes after AutoPlay's closing box: the round is the player's.
    const QStringList after = shown.mid(finished + 1);
    EXPECT_EQ(after.filter(QRegularExpression("^Game 1 - Round 1\\|")).size(), c.dealt ? 1 : 0)
        << shown.join("\n").toStdString();
    EXPECT_FALSE(Scoring.AutoPlayActive);
    EXPECT_FALSE(Scoring.AutoPlayMode);
    EXPECT_EQ(Records.PlayerName, "Bob");
    EXPECT_FALSE(Layout.AwaitingStart);
    if (c.gameInProgress) {
      EXPECT_EQ(GameImage(), image);
    } else if (c.dealt) {
      EXPECT_FALSE(Game.NewGamePending);
      EXPECT_GT(Game.PlayerHandCount, 0);
      EXPECT_NE(Game.RoundPhase, kPhaseDeal);
      EXPECT_EQ(Game.RoundNumber, 1);
    } else {
      EXPECT_TRUE(Game.NewGamePending);
      EXPECT_EQ(Game.RoundPhase, kPhaseDeal);
    }
  }
}

TEST_F(SelfPlayMenus, AutoStepStepsWithNextStopsWithStopAndAsWasRestores) {
  const QByteArray image = GameImage();
  Options.QuickDisplay = 0;
  SetMessageResponder([this](const QString& text, const QString& title) {
    messages << title + "|" + text;
    return title == "Duravozo AutoStep" && text.startsWith("Finished.") ? 1 : 0;  // "As Was"
  });
  int nexts = 0, halts = 0;
  QTimer presser;
  QObject::connect(&presser, &QTimer::timeout, [&] {
    if (!Scoring.AutoPlayActive || Layout.ButtonState[0] != 2 || Scoring.AutoStepRequested) return;
    ++halts;
    if (nexts == 4)
      ProcessAPButton(3, 0);  // Stop
    else if (++nexts)
      ProcessAPButton(2, 0);  // Next
  });
  presser.start(0);
  Choose("menuautostep");
  presser.stop();
  EXPECT_EQ(nexts, 4);
  EXPECT_GE(halts, 5);
  EXPECT_EQ(GameImage(), image);
  EXPECT_FALSE(FileExists(GameBackupPath(3)));
  EXPECT_FALSE(Scoring.AutoPlayActive);
  EXPECT_FALSE(App.AutoPlayStopping);
  EXPECT_EQ(Options.QuickDisplay, 0) << "the stop's quick drawing ends with the run";
}

// The speed controls of a halted AutoStep, clicked where the bar draws them:
// Ctrl alone takes the speed to its limit; a plain click, with either button,
// or Ctrl with Shift moves it one step of 200.
TEST_F(SelfPlayMenus, AutoStepSpeedControlsStepOrGoToTheLimitByTheKeysHeld) {
  form->show();
  struct Case {
    const char* what;
    int control;  // 4 slower, 5 faster
    Qt::MouseButton button;
    Qt::KeyboardModifiers keys;
    short after;  // from 1000
  };
  const Case cases[] = {
      {"Ctrl, faster", 5, Qt::LeftButton, Qt::ControlModifier, 0},
      {"Ctrl, slower", 4, Qt::LeftButton, Qt::ControlModifier, 2000},
      {"plain, slower", 4, Qt::LeftButton, {}, 1200},
      {"right button, faster", 5, Qt::RightButton, {}, 800},
      {"right button, slower", 4, Qt::RightButton, {}, 1200},
      {"Ctrl and Shift, faster", 5, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, 800},
  };
  // Clicks element e of the bar where it is drawn; false when it is drawn nowhere.
  const auto click = [this](int e, Qt::MouseButton button, Qt::KeyboardModifiers keys) {
    const int y = form->picStatusBar->height() / 2;
    for (int x = 0; x < form->picStatusBar->width(); ++x)
      if (WhereMouseOnStatus(x, y) == e) {
        QTest::mouseClick(form->picStatusBar, button, keys, QPoint(x + 4, y));
        return true;
      }
    return false;
  };
  SetMessageResponder([this](const QString& text, const QString& title) {
    messages << title + "|" + text;
    return title == "Duravozo AutoStep" && text.startsWith("Finished.") ? 1 : 0;  // "As Was"
  });
  bool done = false;
  QTimer presser;
  QObject::connect(&presser, &QTimer::timeout, [&] {
    if (done || !Scoring.AutoPlayActive || Layout.ButtonState[0] != 2 || Scoring.AutoStepRequested) return;
    done = true;
    for (const Case& c : cases) {
      Options.AutoPlaySpeed = 1000;
      EXPECT_TRUE(click(c.control, c.button, c.keys)) << c.what << ": the control is drawn";
      EXPECT_EQ(Options.AutoPlaySpeed, c.after) << c.what;
    }
    if (!click(3, Qt::LeftButton, {})) ProcessAPButton(3, 0);  // Stop
  });
  presser.start(0);
  Choose("menuautostep");
  presser.stop();
  EXPECT_TRUE(done) << "the run never halted";
  EXPECT_FALSE(Scoring.AutoPlayActive);
}

TEST_F(SelfPlayMenus, AutoStepStoppedAsIsInThePlayGivesThePlayerHisClaimButtons) {
  form->show();
  Options.QuickDisplay = 0;
  Options.NoScoreBar = 0;
  Options.RightScoreBar = 0;
  Options.PlayMuggins = -1;
  Options.SuppressMakeDialogs = -1;
  Options.AutoPegPlay = 0;
  Options.AutoPegShow = 0;
  Options.TwentyFive = 0;
  Options.PlayFlush = -1;  // the run pegs the play's claims itself: its row is Muggins and Go alone
  SetMessageResponder([this](const QString& text, const QString& title) {
    messages << title + "|" + text;
    return title == "Duravozo AutoStep" && text.startsWith("Finished.") ? 2 : 0;  // "As Is"
  });
  // Next until a later round's play stands at a count of 15 or more with the
  // player to act; then Stop.
  int steps = 0;
  QTimer presser;
  QObject::connect(&presser, &QTimer::timeout, [&] {
    if (!Scoring.AutoPlayActive || Layout.ButtonState[0] != 2 || Scoring.AutoStepRequested || App.AutoPlayStopping)
      return;
    const int count = DiscardPoints();
    const bool stopHere = (Game.RoundNumber >= 2 && Game.RoundPhase == kPhasePlay && count >= 15 && count < 31 &&
                           Game.PlayedCount - Game.CountStart >= 1 && Game.PlayerLiveCards > 0) ||
                          ++steps > 400;
    ProcessAPButton(stopHere ? 3 : 2, 0);
  });
  presser.start(0);
  Choose("menuautostep");
  presser.stop();
  ASSERT_LE(steps, 400) << "no such place came";
  ASSERT_FALSE(Scoring.AutoPlayActive);
  ASSERT_EQ(Game.RoundPhase, kPhasePlay);
  ASSERT_TRUE(form->picScoreButts->isVisible());

  // Every claim of the play is offered where the row is drawn, with the
  // caption of this count.
  const QRect box = form->picScoreButts->rect();
  for (const int index : {0, 1, 2, 3, 4, 5}) {
    QPushButton* button = form->cmdScore[index];
    SCOPED_TRACE(button->text().toStdString());
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(box.contains(button->geometry())) << "inside the box";
    EXPECT_EQ(form->picScoreButts->childAt(button->geometry().center()), button) << "drawn where it stands";
  }
  EXPECT_EQ(form->cmdScore[1]->text(), "31") << "the count is " << DiscardPoints();
  EXPECT_EQ(form->cmdScore[2]->text(), "Pair");
  EXPECT_EQ(form->cmdScore[3]->text(), "Seq.");
  EXPECT_EQ(form->cmdScore[5]->text(), "Flush");

  // A click where Pair is drawn sets the claim.
  const QPoint at = form->cmdScore[2]->geometry().center();
  QWidget* under = form->picScoreButts->childAt(at);
  ASSERT_NE(under, nullptr);
  ASSERT_TRUE(under->isEnabled());
  QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(form->picScoreButts, at));
  QTest::qWait(1);
  EXPECT_TRUE(Scoring.PegPairSet);
}

}  // namespace

namespace {

// Where the game stands, as the player sees it change: the round, its phase,
// the turn and whose it is.
struct RunStep {
  int game = 0, round = 0, phase = 0, turn = 0, whose = 0, status = 0;
  bool operator==(const RunStep&) const = default;
};

RunStep StepNow() {
  return {Game.GameNumber, Game.RoundNumber, Game.RoundPhase, TurnNumber(), Game.WhoseTurn, Game.PlayStatus};
}

// The place on the status bar where the running AutoPlay offers its Stop.
QPoint StopOnTheBar(const MainForm& form) {
  const int y = Layout.ButtonSize / 2 + 3;
  for (int x = 0; x < form.picStatusBar->width(); ++x)
    if (WhereMouseOnStatus(x, y) == 999) return {x + 4, y};
  return {-1, -1};
}

// AutoPlay's Stop pressed where it is drawn, at every step of the first
// rounds, quickly and at the player's own pace: the run winds down each
// time, the player's game comes back, and the program is still there.
TEST_F(SelfPlayMenus, StopAtEveryStepOfARoundWindsTheRunDown) {
  form->show();
  const QByteArray image = GameImage();
  constexpr int kRounds = 2;
  for (const bool quickly : {true, false}) {
    SCOPED_TRACE(quickly ? "quickly" : "at the player's pace");
    SetAutoPlayerChooser([quickly] { return AutoPlayerChoice{5, quickly, true}; });
    // The steps of the run's first rounds, and whether one of them left the
    // player without cards while the computer still held some.
    int steps = 0;
    bool playerOut = false;
    // The first run counts the steps and is stopped once they are past;
    // each run after it is stopped at the next of them.
    for (int stopAt = 0;; ++stopAt) {
      SCOPED_TRACE(stopAt);
      int seen = 0;
      bool pressed = false;
      RunStep last;
      QTimer watcher;
      QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (!Scoring.AutoPlayActive || !Scoring.AutoPlayMode || pressed) return;
        const RunStep now = StepNow();
        const bool past = now.round > kRounds || now.game > 1;
        if (now == last && !past) return;
        last = now;
        if (!past) {
          ++seen;
          if (now.phase == kPhasePlay && Game.PlayerLiveCards == 0 && Game.OpponentLiveCards > 0) playerOut = true;
        }
        if (stopAt == 0 ? !past : seen != stopAt) return;
        const QPoint stop = StopOnTheBar(*form);
        if (stop.x() < 0) return;
        pressed = true;
        QTest::mouseClick(form->picStatusBar, Qt::LeftButton, {}, stop);
      });
      watcher.start(0);
      TakeMessages();
      Choose("menuAutoPlay");
      watcher.stop();
      if (stopAt == 0) {
        steps = seen;
        ASSERT_GT(steps, 10);
        ASSERT_TRUE(playerOut) << "a round where the computer plays on alone";
      }
      EXPECT_TRUE(pressed);
      EXPECT_FALSE(Scoring.AutoPlayActive);
      EXPECT_FALSE(Scoring.AutoPlayMode);
      EXPECT_TRUE(TakeMessages().contains("Duravozo AutoPlayer|Finished.  Resume your game."));
      EXPECT_EQ(Records.PlayerName, "Bob");
      EXPECT_EQ(GameImage(), image);
      if (HasFailure() || stopAt >= steps) break;
    }
  }
}

// AutoPlay chosen while the next game's deal waits at the status bar's Deal,
// run past its first round and stopped where the bar draws Stop: the
// player's round is dealt once, with one "Game n - Round m" box, the elder's
// three of the five-card game scored once, and the discard asked of the
// player's whole hand.
TEST_F(SelfPlayMenus, StoppedAtTheDealButtonThePlayersRoundIsDealtOnce) {
  form->show();
  struct Case {
    const char* game;
    bool fiveCards;
    int dealt;
    int elderPoints;
  };
  for (const Case& c : {Case{"six cards", false, 6, 0}, Case{"five cards", true, 5, 3}}) {
    SCOPED_TRACE(c.game);
    Options.Deal5 = c.fiveCards ? -1 : 0;
    Options.Deal6 = c.fiveCards ? 0 : -1;
    Options.ElderPegs = c.fiveCards ? -1 : 0;
    Options.AutoStart = 0;  // the deal waits for the status bar's Deal
    Game.RoundNumber = 1;
    Game.PlayerScore = Game.OpponentScore = 0;
    SetAutoPlayerChooser([] { return AutoPlayerChoice{3, true, true}; });
    // AutoPlay is chosen once the Deal waits; Stop is clicked once the run is
    // past its first round.
    bool chosen = false, stopped = false;
    QTimer chooser, stopper;
    QObject::connect(&chooser, &QTimer::timeout, [&] {
      if (chosen || !Layout.NewGameStartWait || !Layout.AwaitingStart) return;
      chosen = true;
      DropDown("menuAssistant");
      Choose("menuAutoPlay");
    });
    QObject::connect(&stopper, &QTimer::timeout, [&] {
      if (stopped || !Scoring.AutoPlayActive || !Scoring.AutoPlayMode || Game.RoundNumber < 2) return;
      const QPoint stop = StopOnTheBar(*form);
      if (stop.x() < 0) return;
      stopped = true;
      QTest::mouseClick(form->picStatusBar, Qt::LeftButton, {}, stop);
    });
    chooser.start(0);
    stopper.start(0);
    TakeMessages();
    StartRound(false);  // the next game's deal, as the end of a game makes it
    // The run is over and the player's round dealt.
    const bool dealt = QTest::qWaitFor(
        [] { return !Scoring.AutoPlayActive && !Game.NewGamePending && Game.PlayerHandCount > 0; }, 120000);
    chooser.stop();
    stopper.stop();
    ASSERT_TRUE(chosen);
    ASSERT_TRUE(stopped);
    ASSERT_TRUE(dealt);
    const QStringList shown = TakeMessages();
    const qsizetype finished = shown.indexOf("Duravozo AutoPlayer|Finished.  Resume your game.");
    ASSERT_GE(finished, 0) << shown.join("\n").toStdString();
    const QString heading = QString("^Game %1 - Round %2\\|").arg(Game.GameNumber).arg(Game.RoundNumber);
    EXPECT_EQ(shown.mid(finished + 1).filter(QRegularExpression(heading)).size(), 1) << shown.join("\n").toStdString();
    EXPECT_EQ(Game.RoundNumber, 1);
    EXPECT_EQ(PegTarget(true) + PegTarget(false), c.elderPoints) << "the points pegged";
    EXPECT_EQ(Game.PlayerHandCount, c.dealt);
    EXPECT_EQ(Game.PlayerCribCount, 0);
    EXPECT_EQ(Game.RoundPhase, kPhaseThrow);
    EXPECT_EQ(Game.PlayStatus, kStatusPlayerThrows);
    EXPECT_TRUE(Layout.StatusText.startsWith("Select cards for")) << Layout.StatusText.toStdString();
    EXPECT_EQ(Records.PlayerName, "Bob");
    if (HasFailure()) break;
  }
}

}  // namespace
