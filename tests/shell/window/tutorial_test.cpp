// The tutorial with its panel under the status bar: a run through a whole
// game with its commentary, the panel's place by the screen's height and
// what its take-down gives back, and the panel's buttons.

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <functional>

#include "foundation/app/app_state.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/preferences_io.h"
#include "foundation/settings/settings_state.h"
#include "platform/desktop/picture_box.h"
#include "records/records_state.h"
#include "records/scoreboard.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/engine/shuffle.h"
#include "rules/scoring/autoplay.h"
#include "rules/scoring/commentary_track.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/colours.h"
#include "shell/app/entry.h"
#include "shell/commands/commands_state.h"
#include "shell/window/main_form.h"
#include "shell/window/menus.h"
#include "table/display/claim_buttons.h"
#include "table/display/display_state.h"
#include "table/display/table_layout.h"
#include "table/display/tutorial_panel.h"
#include "table/display/window_size.h"
#include "tests/support/test_support.h"

namespace {

class Tutorial : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    App.ContinueMode = true;
    QuickPlay();
    Records.PlayerName = "Bob";
    LoadPlayerScoreboard();
    Layout.ScreenOverride = QRect(0, 0, 1280, 1024);
    Layout.UsableScreenOverride = QRect(0, 0, 1280, 1024);
    form = std::make_unique<MainForm>();
    SetTheMainForm(form.get());
    LayStandardTable(*form, 800, 560);
    form->show();
    Settle();
  }
  void TearDown() override {
    SetScenarioTrackObserver({});
    SetFreshSeedForTests(-1);
    Scoring.TutorialUnderbar = 0;
    SetTheMainForm(nullptr);
    form.reset();
    GameTest::TearDown();
  }
  static void Settle() {
    for (int i = 0; i < 3; ++i) QTest::qWait(10);
  }
  QPushButton* Next() const { return form->Command1[2]; }
  // The start button is up, as the tutorial finds a table with no game in
  // progress; the player's next game has a seed of its own, and the
  // tutorial's fresh game deals from the seed fixed here.
  static void StartButtonUp() {
    Layout.AwaitingStart = true;
    Game.NewGamePending = true;
    Game.GameNumber = Game.RoundNumber = 1;
    Game.SavedSeed = kPlayersSeed;
    SetFreshSeedForTests(4711);
  }
  static constexpr double kPlayersSeed = 1234;
  // Runs the tutorial as the user does: at each pause stopHere reads the
  // panel and says whether to press Stop there rather than Next >>.
  void RunTutorial(const std::function<bool()>& stopHere) {
    QTimer reader;
    reader.setInterval(1);
    QObject::connect(&reader, &QTimer::timeout, [&] {
      if (!Next()->isEnabled() || !Next()->isVisible() || !Commentary().PanelButtonsLive) return;
      QTest::mouseClick(stopHere() ? form->Command1[1] : Next(), Qt::LeftButton);
    });
    reader.start();
    Scoring.AutoPlayMode = false;
    Scoring.TutorialMode = true;
    EnactAutoPlay(true);
    reader.stop();
  }
  // The highest row of the pegboard that shows one of the opponent's pegs (the
  // player's are white, as the board may be), as a share of the board's height
  // (1 when none shows). The start holes lie below the lanes, at its foot.
  double TopPeg() const {
    const QImage board = form->Pegboard->Surface();
    const QRgb peg = ToQColor(Options.OpponentPegColor).rgb();
    for (int y = 0; y < board.height(); ++y)
      for (int x = 0; x < board.width(); ++x)
        if (board.pixel(x, y) == peg) return double(y) / board.height();
    return 1;
  }

  std::unique_ptr<MainForm> form;
};

// What the panel showed at one pause: the commentary and the notes beside it.
struct Pause {
  QString commentary, notes;
  bool blue;
};

// One step of a run as the test saw it: an entry the game recorded, with the
// panel's commentary at that moment, or a pause of the panel.
struct Step {
  int side = 0, code = 0, value = 0;
  QString panel;
  int pause = -1;  // the pause's number, for a pause
};

// The suits by the card codes' order, as the commentary names them.
QString SuitName(int card) {
  const char* names[] = {"Clubs", "Diamonds", "Spades", "Hearts"};
  return names[((card / 10) - 1) / 13];
}

TEST_F(Tutorial, AWholeGameOfTheTutorialPausesWhereItsScriptSays) {
  // A stored preference of the player's own that the tutorial's standard rules set aside.
  Options.DealCrib = -1;
  Options.Deal5 = -1;
  Options.Deal6 = 0;
  SaveOptions();
  Options.DealCrib = Options.Deal5 = 0;
  ReadOptions();
  ASSERT_TRUE(Options.DealCrib);
  QuickPlay();
  StartButtonUp();
  // The player has the window at a place of his own ("Remember position" off).
  form->move(30, 40);
  Settle();
  const QPoint placed = form->pos();
  const int outerHeight = MainOuterSize().height();

  QList<Pause> pauses;
  std::vector<Step> steps;
  bool gameEnded = false;
  bool standardRules = false;
  int bandHeight = 0;
  const QLabel* commentary = form->Label1[0];
  SetScenarioTrackObserver([&](int side, int code, int value) {
    if (code == 100) {
      EXPECT_EQ(value, Game.Stock[Game.StockIndex]) << "the cut is recorded with its starter";
    }
    if (code == 122 || code == 123) gameEnded = true;
    steps.push_back({side, code, value, commentary->text()});
  });
  // The user reads each pause and presses Next >>; after the end of the game, Stop.
  RunTutorial([&] {
    if (pauses.isEmpty()) {
      standardRules = !Options.DealCrib && !Options.Deal5 && Options.Deal6;
      bandHeight = form->picUnderbar->height();
    }
    const QLabel* notes = form->Label1[1];
    pauses << Pause{commentary->text(), notes->text(),
                    notes->palette().color(QPalette::WindowText) == QColor(Qt::blue)};
    steps.push_back({0, 0, 0, commentary->text(), int(pauses.size()) - 1});
    return gameEnded;
  });
  SetScenarioTrackObserver({});

  // The boxes: the opening box and the overview before the panel, the closing box after it.
  ASSERT_GE(messages.size(), 3);
  EXPECT_TRUE(messages[0].startsWith(" Tutorial|Ready to start the tutorial."));
  EXPECT_TRUE(messages[0].contains("NOTE: Your Deal/Rule/Scoring preferences will be")) << "the player's rules differ";
  EXPECT_TRUE(messages[1].startsWith(" Tutorial|Before we start, let's review the basics"));
  EXPECT_EQ(messages.last(), " Tutorial|Finished.  Resume your game.");
  EXPECT_EQ(messages.filter("PLEASE INFORM").size(), 0) << messages.join("\n").toStdString();
  EXPECT_TRUE(standardRules);
  EXPECT_EQ(bandHeight, kUnderbarHeight);
  ASSERT_TRUE(gameEnded) << "the tutorial played its game to the end";

  // The first round, pause by pause, as the script describes its deal.
  // The deal with this seed: the opponent deals; the player lays the Jack of
  // Clubs, the Eight of Diamonds, the Five of Clubs and the Five of Spades, the
  // opponent the Queen of Hearts, the Ten of Clubs, the Ten of Diamonds and the
  // King of Hearts; the starter is the Five of Hearts. Every rule note is new
  // in a first round, so each pause names the notes of its own lines; a pause
  // with none shows the notes on the window instead, in blue, three at a time
  // after the panel's introduction.
  const QString opNotes1 =
      "The main window represents the table with a centered mat.\nThe stock and the players' cards are shown on the "
      "table.\nThe Crib discards are on the left of the mat, and cards are played to the center of the mat.";
  const QString opNotes2 =
      "The panel on the right of the window is the pegboard/scoresheet.\nThe top of the scoresheet will show the "
      "completed round totals.\nThe pegs are advanced to keep score.";
  const QString opNotes3 =
      "You use the mouse to play each card.\nTo select the cards to discard to the crib, click on each with the left "
      "mouse button and then click on the mat.\nTo play a card, you click on it with the right mouse button.";
  const Pause firstRound[] = {
      // Both shares are in the crib: the second throw pauses.
      {"The opponent dealt.\nYou discarded two cards to the crib\nThe opponent discarded two cards to the crib",
       "Each player discards two cards to form the \"Crib\".\nThe non-dealer always discards first.", false},
      // The cut.
      {"The stock is cut, the starter suit is Hearts.",
       "The upturned card on the stock is the \"Starter\".\n...if it is a Jack, the dealer scores \"Two for His "
       "Heels\".\nThe Starter is used after the hands have been played to form scoring combinations with other cards.",
       false},
      // At 28 the opponent cannot play: its go pauses.
      {"You played the Jack of Clubs\nThe opponent played the Queen of Hearts\nYou played the Eight of Diamonds\nThe "
       "opponent is unable to play",
       "Play alternates until a limit of thirty-one points is reached.\nWhen a player cannot play a card, the call is "
       "\"Go\".\nThe other player may then play another card (or cards) if they are able.",
       false},
      // The player, out of play too, pegs the go; the new count pauses.
      {"You scored \"One for Go\".\nThe played cards have been set aside",
       "The last player to play before the thirty-one point limit scores one point.\nWhen neither player is able to "
       "play, the play restarts from zero points.",
       false},
      // Five entries wait when the opponent is to play again.
      {"The opponent played the Ten of Clubs\nYou played the Five of Clubs\n... and scored 2 points for reaching "
       "exactly 15.\nThe opponent played the Ten of Diamonds\nYou played the Five of Spades",
       "A total of fifteen face points scores two points.", false},
      // At 30 the opponent's go; no rule note is new: the panel's introduction.
      {"The opponent is unable to play",
       "NOTE: When there are no pending rule notes for the play on the left, this panel will show notes (in blue) "
       "regarding the Duravozo user interface.",
       true},
      {"You scored \"One for Go\".\nThe played cards have been set aside", opNotes1, true},
      // The last card ends the play; the show begins with a pause.
      {"The opponent played the King of Hearts\n... and scored \"One for Last\".",
       "The player of the last card scores one point.", false},
      // Each count of the show.
      {"You are scoring for the points in hand.\n... and scored 8 points for combinations of 15.\n... and scored 6 "
       "points for a Pair Royal.",
       "The non-dealer is first to score for points in hand.\nA Pair scores two points.\nA Pair Royal (three cards of "
       "the same rank) is equivalent to three pairs.",
       false},
      {"The opponent is scoring for the points in hand.\n... and scored 8 points for combinations of 15.\n... and "
       "scored 2 points for a Pair.",
       opNotes2, true},
      {"The opponent is scoring for the points in the Crib.\n... and scored 4 points for combinations of 15.",
       "The dealer scores the points in the Crib.", false},
      // The end of the round.
      {"You won the round", opNotes3, true},
  };
  ASSERT_GE(pauses.size(), int(std::size(firstRound)));
  for (size_t k = 0; k < std::size(firstRound); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(pauses[k].commentary, firstRound[k].commentary);
    EXPECT_EQ(pauses[k].notes, firstRound[k].notes);
    EXPECT_EQ(pauses[k].blue, firstRound[k].blue);
  }

  // The whole game. Each pause shows every entry recorded since the pause
  // before, one line each, and never more than five: a sixth entry first
  // pauses on the five and then opens the next stretch. A go, a new count, a
  // count of the show and the end of a round or of the game each end their
  // pause, and the cut names its starter's suit.
  int pending = 0;
  int lastCode = 0, lastValue = 0;
  for (size_t k = 0; k < steps.size(); ++k) {
    const Step& step = steps[k];
    if (step.pause < 0) {
      ++pending;
      lastCode = step.code;
      lastValue = step.value;
      continue;
    }
    SCOPED_TRACE("pause " + std::to_string(step.pause));
    const Pause& pause = pauses[step.pause];
    const QStringList lines = pause.commentary.split('\n');
    const bool overflow = pending > 5;
    EXPECT_EQ(lines.size(), overflow ? 5 : pending) << pause.commentary.toStdString();
    const bool scriptPause = lines.size() == 5 || lastCode == 102 || lastCode == 100 || lastCode == 202 ||
                             (lastCode == 103 && lastValue < 1) || lastCode == 104 || lastCode == 110 ||
                             lastCode == 111 || lastCode >= 200 || lastCode == 120 || lastCode == 121 ||
                             lastCode == 122 || lastCode == 123;
    EXPECT_TRUE(scriptPause) << lastCode << " " << pause.commentary.toStdString();
    if (!overflow && lastCode == 100) {
      EXPECT_TRUE(pause.commentary.endsWith("the starter suit is " + SuitName(lastValue) + "."))
          << pause.commentary.toStdString();
    }
    pending = overflow ? pending - 5 : 0;
  }
  // Between pauses the panel follows the game: the deal shows once the round
  // starts, and every card laid shows by the time the game records its next
  // step (a card's own points aside), without waiting for a pause.
  for (size_t k = 0; k < steps.size(); ++k) {
    const Step& step = steps[k];
    if (step.pause >= 0 || !(step.code == 101 || (step.code == 103 && step.value >= 1))) continue;
    for (size_t j = k + 1; j < steps.size() && steps[j].pause < 0; ++j) {
      if (steps[j].code >= 200 && steps[j].side == step.side) continue;
      const QString line = step.code == 101 ? QString("dealt.") : "played the " + DescribeCard(step.value);
      EXPECT_TRUE(steps[j].panel.contains(line)) << line.toStdString() << " not on the panel at the next step";
      break;
    }
  }
  // A go of either side pauses the tutorial with that go as the last line.
  for (const QString who : {"You are unable to play", "The opponent is unable to play"}) {
    const auto endsOnGo = std::count_if(pauses.begin(), pauses.end(), [&](const Pause& p) {
      return p.commentary.endsWith(who) || p.commentary.endsWith("\n" + who);
    });
    EXPECT_GT(endsOnGo, 0) << who.toStdString();
  }
  EXPECT_TRUE(pauses.last().commentary.contains("won the game")) << pauses.last().commentary.toStdString();

  // The run is over: no panel; the player's own preferences are read again,
  // which gives back their rules and their window size.
  EXPECT_FALSE(Scoring.TutorialMode);
  EXPECT_EQ(Scoring.TutorialUnderbar, 0);
  EXPECT_FALSE(form->picUnderbar->isVisible());
  EXPECT_EQ(MainOuterSize().height(), outerHeight);
  EXPECT_EQ(form->pos(), placed) << "back where the player had it, not in the screen's middle";
  EXPECT_TRUE(Options.DealCrib);
  EXPECT_TRUE(Game.NewGamePending);
  EXPECT_EQ(Game.SavedSeed, kPlayersSeed) << "the player's next game deals from its own seed";
}

TEST_F(Tutorial, StoppedAfterARoundTheTutorialLeavesNoPegsOnTheBoard) {
  StartButtonUp();
  MenuItem("menuRefreshDisplay")->trigger();
  const double startHoles = TopPeg();
  ASSERT_LT(startHoles, 1) << "the pegs wait in their start holes";
  // The user reads the first round and stops at its end.
  bool roundEnded = false;
  double pegsAtTheStop = 1;
  SetScenarioTrackObserver([&](int, int code, int) { roundEnded = roundEnded || code == 120 || code == 121; });
  RunTutorial([&] {
    if (roundEnded) pegsAtTheStop = TopPeg();
    return roundEnded;
  });
  SetScenarioTrackObserver({});
  ASSERT_TRUE(roundEnded);
  EXPECT_LT(pegsAtTheStop, startHoles) << "the round's points were pegged along the board";
  // No game was in progress before: every peg is back in its start hole (the
  // board may have grown with the window), and Refresh Display keeps them there.
  EXPECT_NEAR(TopPeg(), startHoles, 0.02);
  MenuItem("menuRefreshDisplay")->trigger();
  EXPECT_NEAR(TopPeg(), startHoles, 0.02);
  for (const int peg : {Game.PlayerFrontPeg, Game.PlayerBackPeg, Game.OpponentFrontPeg, Game.OpponentBackPeg})
    EXPECT_EQ(peg, 0);
}

// The computer counts the player's hand, the opponent's and the crib itself:
// at each pause of the shows no claim button stands on the table (a lone
// "Go", which nothing pressed or brought up to date, stayed under the starter).
TEST_F(Tutorial, ItsShowsLeaveNoClaimButtonOnTheTable) {
  StartButtonUp();
  bool roundEnded = false;
  int showPauses = 0;
  SetScenarioTrackObserver([&](int, int code, int) { roundEnded = roundEnded || code == 120 || code == 121; });
  RunTutorial([&] {
    if (Game.RoundPhase == kPhaseShow && !roundEnded) {
      ++showPauses;
      const QRect box = form->picScoreButts->geometry();
      EXPECT_FALSE(form->picScoreButts->isVisible() && form->Client->rect().intersects(box))
          << "claim buttons in sight at pause " << showPauses << " box " << box.x() << "," << box.y() << " "
          << box.width() << "x" << box.height() << " count " << ClaimButtonCount() << " autoplay "
          << Scoring.AutoPlayActive << " go " << form->cmdScore[4]->geometry().x();
      // What the window shows under the pack is the mat.
      const QImage shot = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
      const QRect table = form->Table->geometry();
      const QRect deck = form->DeckBox->geometry();
      const QPoint client = form->Client->mapTo(form.get(), QPoint(0, 0));
      for (int y = deck.bottom() + 3; y < table.bottom() - 1; ++y)
        for (int x = deck.left(); x <= deck.right(); x += 5)
          EXPECT_EQ(shot.pixel(client + QPoint(x, y)), form->Table->Surface().pixel(x - table.x(), y - table.y()))
              << "under the starter at " << x << "," << y << ", pause " << showPauses;
    }
    return roundEnded;
  });
  SetScenarioTrackObserver({});
  ASSERT_TRUE(roundEnded);
  EXPECT_GE(showPauses, 3) << "the tutorial paused in its shows";
}

TEST_F(Tutorial, ThePanelFindsRoomByTheScreensHeight) {
  struct Case {
    const char* what;
    int screenHeight;
    bool maximised;
    short state;
    QSize outer;  // the window's outer size while the panel is up
  };
  const Case cases[] = {
      {"a screen a third taller than the window", 1024, false, 1, QSize(800, 700)},
      {"768 pixels: the 800 x 600 size", 768, false, 2, QSize(800, 700)},
      {"maximised on 768 pixels", 768, true, 2, QSize(800, 700)},
      {"700 pixels: the 640 x 480 size", 700, false, 2, QSize(640, 580)},
      {"under 600 pixels: no panel", 560, false, 0, QSize(800, 600)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Layout.ScreenOverride = Layout.UsableScreenOverride = QRect(0, 0, 1280, c.screenHeight);
    Layout.ScreenWidthPx = 0;
    form->showNormal();
    MoveWindowTw(form.get(), 0, 0, 800 * 15, 600 * 15);
    Settle();
    AdjustTableLayout();
    if (c.maximised) {
      form->showMaximized();
      Settle();
    }
    Scoring.TutorialMode = true;
    TryTutorialUnderbar();
    Settle();
    EXPECT_EQ(Scoring.TutorialUnderbar, c.state);
    EXPECT_EQ(MainOuterSize(), c.outer);
    EXPECT_EQ(form->picUnderbar->isVisible(), c.state > 0);
    if (c.state > 0) {
      EXPECT_EQ(form->picUnderbar->y(), form->picStatusBar->y() + form->picStatusBar->height());
      EXPECT_EQ(form->Label1[0]->text(), "Preparing tutorial...");
      EXPECT_FALSE(Next()->isEnabled()) << "until the first pause";
      EXPECT_TRUE(Commentary().PanelButtonsLive);
      EXPECT_NEAR(form->picUnderbar->y() + kUnderbarHeight, form->Client->height(), 2);
    }
    bool readWhileHeld = false;
    TakeDownTutorialPanel([&] { readWhileHeld = Layout.HoldDisplay; });
    Scoring.TutorialMode = false;
    Settle();
    EXPECT_TRUE(readWhileHeld);
    EXPECT_EQ(Scoring.TutorialUnderbar, 0);
    EXPECT_FALSE(form->picUnderbar->isVisible());
    EXPECT_EQ(form->isMaximized(), c.maximised);
    if (c.state == 2 && !c.maximised) {
      EXPECT_EQ(MainOuterSize().height(), c.outer.height() - kUnderbarHeight);
    }
    if (!c.maximised) {
      EXPECT_EQ(form->pos(), QPoint(0, 0)) << "back where it stood before the tutorial";
    }
  }
}

// While its panel is up the tutorial keeps the window normal; with the
// commentary in boxes instead, the player may minimise it.
TEST_F(Tutorial, MinimisingIsUndoneOnlyWhileThePanelIsUp) {
  struct Case {
    const char* what;
    bool panel;
    bool staysMinimised;
  };
  const Case cases[] = {
      {"the panel under the status bar", true, false},
      {"the commentary in boxes", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form->showNormal();
    Settle();
    Scoring.TutorialMode = true;
    ShowUnderbarArea(c.panel);
    form->showMinimized();
    Settle();
    EXPECT_EQ(form->isMinimized(), c.staysMinimised);
    ShowUnderbarArea(false);
    Scoring.TutorialMode = false;
  }
  form->showNormal();
  Settle();
}

TEST_F(Tutorial, ThePanelsButtonsEndThePauseStopOrRunAhead) {
  Scoring.TutorialMode = Scoring.AutoPlayLoop = true;
  TryTutorialUnderbar();
  ASSERT_EQ(Scoring.TutorialUnderbar, 1);
  auto pause = [this] {
    ShowUnderbarCommentary("You dealt.", "Each player discards two cards", false);
    EnableUnderbarButtons(true);
    Commentary().PanelButtonsLive = true;
  };
  // Next >> ends the pause; with Shift held it also runs on to the next rule note.
  for (const bool shift : {false, true}) {
    SCOPED_TRACE(shift);
    pause();
    Scoring.StepRunAhead = false;
    QTest::mouseClick(Next(), Qt::LeftButton, shift ? Qt::ShiftModifier : Qt::NoModifier);
    EXPECT_FALSE(Commentary().PanelButtonsLive);
    EXPECT_EQ(Scoring.StepRunAhead, shift);
    EXPECT_FALSE(Next()->isEnabled());
    EXPECT_EQ(form->Label1[0]->text(), "Tutorial is advancing ...");
    EXPECT_TRUE(form->Label1[1]->text().isEmpty());
  }
  // Help opens its topic and the pause goes on.
  pause();
  QTest::mouseClick(form->Command1[0], Qt::LeftButton);
  EXPECT_EQ(Commands.HelpTopicShown, 3333);
  EXPECT_TRUE(Commentary().PanelButtonsLive);
  // Stop ends the run; outside a live panel the buttons do nothing.
  Commentary().PanelButtonsLive = false;
  QTest::mouseClick(form->Command1[1], Qt::LeftButton);
  EXPECT_TRUE(Scoring.AutoPlayLoop);
  pause();
  QTest::mouseClick(form->Command1[1], Qt::LeftButton);
  EXPECT_FALSE(Scoring.AutoPlayLoop);
  EXPECT_FALSE(Commentary().PanelButtonsLive);
  TakeDownTutorialPanel({});
  Scoring.TutorialMode = false;
}

TEST_F(Tutorial, StoppedAtItsFirstPauseTheTutorialLeavesTheTableWaitingForADeal) {
  StartButtonUp();
  RunTutorial([] { return true; });
  EXPECT_EQ(messages.filter("PLEASE INFORM").size(), 0) << messages.join("\n").toStdString();
  EXPECT_EQ(messages.last(), " Tutorial|Finished.  Resume your game.");
  EXPECT_EQ(Game.RoundPhase, kPhaseDeal);
  EXPECT_TRUE(Game.NewGamePending);
  EXPECT_TRUE(Layout.AwaitingStart);
  EXPECT_EQ(Game.SavedSeed, kPlayersSeed) << "the player's next game deals from its own seed";
}

}  // namespace
