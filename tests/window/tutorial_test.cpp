// The tutorial with its panel under the status bar: a run through a whole
// round with its commentary, the panel's place by the screen's height and
// what its take-down gives back, and the panel's buttons.

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/app_state.h"
#include "app/entry.h"
#include "app/message_box.h"
#include "commands/commands_state.h"
#include "display/display_state.h"
#include "display/table_layout.h"
#include "display/tutorial_panel.h"
#include "display/window_size.h"
#include "engine/game_state.h"
#include "platform/picture_box.h"
#include "records/records_state.h"
#include "records/scoreboard.h"
#include "scoring/autoplay.h"
#include "scoring/commentary_track.h"
#include "scoring/scoring_state.h"
#include "settings/option_set.h"
#include "settings/preferences_io.h"
#include "settings/settings_state.h"
#include "tests/support/test_support.h"
#include "window/main_form.h"

namespace {

// Drives the tutorial through the real main window, with mouse clicks on its panel, and compares
// texts, sizes and flags. The fixture fixes the player, the screen size and the table layout, so
// the results don't hang on the machine's monitor. Two tests run EnactAutoPlay() with a timer that
// plays the reader, since the call returns only when the run is over. The other two put the panel
// up themselves with TryTutorialUnderbar() and must take it down again. Layout, Options, Scoring
// and Game are shared state, so a test sets what it needs before the tutorial starts.
class Tutorial : public GameTest {
 protected:
  // The player's name is set before the scoreboard is loaded, and the screen overrides before the
  // window is built and laid out.
  void SetUp() override {
    GameTest::SetUp();
    App.ContinueMode = true;
    QuickPlay();
    Records.PlayerName = "Bob";
    LoadPlayerScoreboard();
    Layout.ScreenOverride = QRect(0, 0, 1280, 1024);
    Layout.UsableScreenOverride = QRect(0, 0, 1280, 1024);
    form = std::make_unique<MainForm>();
    // This hands over a bare pointer while the fixture keeps ownership, so TearDown() clears it
    // before it destroys the window.
    SetTheMainForm(form.get());
    LayStandardTable(*form, 800, 560);
    form->show();
    Settle();
  }
  // The observer goes first: the one set by the round test refers to that test's local variables,
  // which are gone by now. The base class is torn down last, after the window.
  void TearDown() override {
    SetScenarioTrackObserver({});
    Scoring.TutorialUnderbar = 0;
    SetTheMainForm(nullptr);
    form.reset();
    GameTest::TearDown();
  }
  // Lets the event loop run three times, so that events raised while handling a show or resize are
  // handled as well.
  static void Settle() {
    for (int i = 0; i < 3; ++i) QTest::qWait(10);
  }
  // The panel's buttons by index: 0 is Help, 1 is Stop and 2 is Next >>.
  QPushButton* Next() const { return form->Command1[2]; }

  std::unique_ptr<MainForm> form;
};

// What the panel showed at one pause: the commentary and the notes beside it.
struct Pause {
  QString commentary, notes;
  // True when the notes are about the user interface; rule notes are not blue.
  bool blue;
};

// Plays one whole round from a fixed seed and records the panel at each pause. The timer's handler
// runs inside EnactAutoPlay(), reads the panel and clicks a button; the recorded pauses are
// compared afterwards.
TEST_F(Tutorial, ARoundOfTheTutorialIsDescribedInThePanel) {
  // A stored preference of the player's own that the tutorial's standard rules set aside.
  Options.DealCrib = -1;
  Options.Deal5 = -1;
  Options.Deal6 = 0;
  SaveOptions();
  // The live values are cleared after saving, so the assert below proves that the rules came back
  // from the store and were not just left in memory.
  Options.DealCrib = Options.Deal5 = 0;
  ReadOptions();
  ASSERT_TRUE(Options.DealCrib);
  QuickPlay();
  // The start button is up; the game's seed is fixed.
  Layout.AwaitingStart = true;
  Game.NewGamePending = true;
  Game.GameNumber = Game.RoundNumber = 1;
  // The seed decides the deal and so every card named in the expected texts; another seed needs
  // another table.
  Game.SavedSeed = 4711;
  // Measured before the panel goes up, to check at the end that the window gets its height back.
  const int outerHeight = MainOuterSize().height();

  QList<Pause> pauses;
  bool roundEnded = false;
  bool standardRules = false;
  int bandHeight = 0;
  // The observer only raises a flag; the reader then presses Stop instead of Next >> at the
  // following pause.
  SetScenarioTrackObserver([&](int, int code, int) {
    if (code == 120 || code == 121) roundEnded = true;
  });
  // The user reads each pause and presses Next >>; after the end of the round, Stop.
  QTimer reader;
  reader.setInterval(1);
  QObject::connect(&reader, &QTimer::timeout, [&] {
    // The timer ticks far more often than the tutorial pauses. Without this guard the same pause
    // would be recorded several times, or a click would land while the buttons are not live.
    if (!Next()->isEnabled() || !Next()->isVisible() || !Commentary().PanelButtonsLive) return;
    // Taken at the first pause because the rules and the panel are only in this state during the
    // run. Standard rules are the reverse of the stored ones: DealCrib and Deal5 off, Deal6 on.
    if (pauses.isEmpty()) {
      standardRules = !Options.DealCrib && !Options.Deal5 && Options.Deal6;
      bandHeight = form->picUnderbar->height();
    }
    const QLabel* notes = form->Label1[1];
    // Recorded before the click, since pressing Next >> replaces the commentary and empties the
    // notes.
    pauses << Pause{form->Label1[0]->text(), notes->text(),
                    notes->palette().color(QPalette::WindowText) == QColor(Qt::blue)};
    QTest::mouseClick(roundEnded ? form->Command1[1] : Next(), Qt::LeftButton);
  });
  reader.start();
  Scoring.AutoPlayMode = false;
  Scoring.TutorialMode = true;
  // Does not return until Stop has ended the run, so the timer must already be started and the
  // mode flags set.
  EnactAutoPlay(true);
  reader.stop();

  // The boxes: the opening box and the overview before the panel, the closing box after it.
  ASSERT_GE(messages.size(), 3);
  EXPECT_TRUE(messages[0].startsWith(" Tutorial|Ready to start the tutorial."));
  EXPECT_TRUE(messages[0].contains("NOTE: Your Deal/Rule/Scoring preferences will be")) << "the player's rules differ";
  EXPECT_TRUE(messages[1].startsWith(" Tutorial|Before we start, let's review the basics"));
  EXPECT_EQ(messages.last(), " Tutorial|Finished.  Resume your game.");
  // Exactly three boxes: anything else the run had to say would show up here, with the texts
  // printed.
  EXPECT_EQ(messages.size(), 3) << messages.join("\n").toStdString();

  EXPECT_TRUE(standardRules);
  EXPECT_EQ(bandHeight, kUnderbarHeight);

  // The commentary, pause by pause.
  const Pause expected[] = {
      {"The opponent dealt.\nYou discarded two cards to the crib\nThe opponent discarded two cards to the crib",
       "Each player discards two cards to form the \"Crib\".\nThe non-dealer always discards first.", false},
      {"The stock is cut, the starter suit is Clubs.",
       "The upturned card on the stock is the \"Starter\".\n...if it is a Jack, the dealer scores \"Two for His "
       "Heels\".\nThe Starter is used after the hands have been played to form scoring combinations with other cards.",
       false},
      {"You played the Jack of Clubs\nThe opponent played the Queen of Hearts\nYou played the Eight of Diamonds\nThe "
       "opponent is unable to play\nYou scored \"One for Go\".",
       "Play alternates until a limit of thirty-one points is reached.\nWhen a player cannot play a card, the call is "
       "\"Go\".\nThe other player may then play another card (or cards) if they are able.\nThe last player to play "
       "before the thirty-one point limit scores one point.",
       false},
      {"The played cards have been set aside",
       "When neither player is able to play, the play restarts from zero points.", false},
      {"The opponent played the Ten of Clubs\nYou played the Five of Clubs\n... and scored 2 points for reaching "
       "exactly 15.\nThe opponent played the Ten of Diamonds\nYou played the Five of Spades",
       "A total of fifteen face points scores two points.", false},
      {"The opponent is unable to play\nYou scored \"One for Go\".\nThe played cards have been set aside",
       "NOTE: When there are no pending rule notes for the play on the left, this panel will show notes (in blue) "
       "regarding the Duravozo user interface.",
       true},
      {"The opponent played the King of Hearts\n... and scored \"One for Last\".",
       "The player of the last card scores one point.", false},
      {"You are scoring for the points in hand.\n... and scored 8 points for combinations of 15.\n... and scored 6 "
       "points for a Pair Royal.",
       "The non-dealer is first to score for points in hand.\nA Pair scores two points.\nA Pair Royal (three cards of "
       "the same rank) is equivalent to three pairs.",
       false},
      {"The opponent is scoring for the points in hand.\n... and scored 8 points for combinations of 15.\n... and "
       "scored 2 points for a Pair.",
       "The main window represents the table with a centered mat.\nThe stock and the players' cards are shown on the "
       "table.\nThe Crib discards are on the left of the mat, and cards are played to the center of the mat.",
       true},
      {"The opponent is scoring for the points in the Crib.\n... and scored 4 points for combinations of 15.",
       "The dealer scores the points in the Crib.", false},
      {"You won the round",
       "The panel on the right of the window is the pegboard/scoresheet.\nThe top of the scoresheet will show the "
       "completed round totals.\nThe pegs are advanced to keep score.",
       true},
  };
  // An assert, because the loop indexes pauses by the expected count. The table can be checked by
  // adding up the cards: 10 + 10 + 8 = 28 leaves the opponent unable to play within 31, then 10 +
  // 5 = 15 scores two, and 10 + 5 more makes 30, again a go.
  ASSERT_EQ(pauses.size(), int(std::size(expected)));
  for (size_t k = 0; k < std::size(expected); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(pauses[k].commentary, expected[k].commentary);
    EXPECT_EQ(pauses[k].notes, expected[k].notes);
    EXPECT_EQ(pauses[k].blue, expected[k].blue);
  }

  // The run is over: no panel; the player's own preferences are read again,
  // which gives back their rules and their window size.
  EXPECT_TRUE(roundEnded);
  EXPECT_FALSE(Scoring.TutorialMode);
  EXPECT_EQ(Scoring.TutorialUnderbar, 0);
  EXPECT_FALSE(form->picUnderbar->isVisible());
  // Both the panel's height and any change of window size have been undone.
  EXPECT_EQ(MainOuterSize().height(), outerHeight);
  EXPECT_TRUE(Options.DealCrib);
  EXPECT_TRUE(Game.NewGamePending);
}

// Walks one window through several screen heights. State 0 means no panel, 1 that it fits below
// the window as it is, and 2 that the window takes one of the standard sizes to make room. The
// expected outer sizes include the panel: 600 + 100 = 700, and 480 + 100 = 580.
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
    // The maximised case leaves the window maximised, so the next case has to bring it back to
    // normal before sizing it.
    form->showNormal();
    // Sizes here are in units of 15 to a pixel, which makes the window 800 x 600 pixels.
    MoveWindowTw(form.get(), 0, 0, 800 * 15, 600 * 15);
    Settle();
    AdjustTableLayout();
    // Maximised only after the normal size has been laid out. The panel then takes the window out
    // of that state, and the take-down must put it back.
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
      // The panel ends at the bottom of the client area, give or take two pixels.
      EXPECT_NEAR(form->picUnderbar->y() + kUnderbarHeight, form->Client->height(), 2);
    }
    bool readWhileHeld = false;
    // The callback is where a caller reads the preferences again, and the display must be held
    // meanwhile. The flag starts false, so a callback that is never called fails the check too.
    TakeDownTutorialPanel([&] { readWhileHeld = Layout.HoldDisplay; });
    Scoring.TutorialMode = false;
    Settle();
    EXPECT_TRUE(readWhileHeld);
    EXPECT_EQ(Scoring.TutorialUnderbar, 0);
    EXPECT_FALSE(form->picUnderbar->isVisible());
    EXPECT_EQ(form->isMaximized(), c.maximised);
    // Nothing is read back in this callback, so the window keeps the size chosen for the panel,
    // less the panel: 580 becomes 480, not the 600 it started with.
    if (c.state == 2 && !c.maximised) {
      EXPECT_EQ(MainOuterSize().height(), c.outer.height() - kUnderbarHeight);
    }
  }
}

TEST_F(Tutorial, ThePanelsButtonsEndThePauseStopOrRunAhead) {
  // The loop flag is set by hand as no run is going on; it is what Stop is expected to clear.
  Scoring.TutorialMode = Scoring.AutoPlayLoop = true;
  TryTutorialUnderbar();
  ASSERT_EQ(Scoring.TutorialUnderbar, 1);
  // Brings the panel into the state of a pause. It has to be called anew after Next >> or Stop,
  // because both end the pause.
  auto pause = [this] {
    ShowUnderbarCommentary("You dealt.", "Each player discards two cards", false);
    EnableUnderbarButtons(true);
    Commentary().PanelButtonsLive = true;
  };
  // Next >> ends the pause; with Shift held it also runs on to the next rule note.
  for (const bool shift : {false, true}) {
    SCOPED_TRACE(shift);
    pause();
    // Cleared each time, so that the value checked below comes from this click.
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
  // Still live after Help, which is why Next >> or Stop could follow without a new pause.
  EXPECT_TRUE(Commentary().PanelButtonsLive);
  // Stop ends the run; outside a live panel the buttons do nothing.
  Commentary().PanelButtonsLive = false;
  // The button can still be clicked, but the panel is not live, so the loop flag must survive; the
  // same click in a live pause clears it below.
  QTest::mouseClick(form->Command1[1], Qt::LeftButton);
  EXPECT_TRUE(Scoring.AutoPlayLoop);
  pause();
  QTest::mouseClick(form->Command1[1], Qt::LeftButton);
  EXPECT_FALSE(Scoring.AutoPlayLoop);
  EXPECT_FALSE(Commentary().PanelButtonsLive);
  // No run is there to take the panel down, so the test does it, with no preferences to read back.
  TakeDownTutorialPanel({});
  Scoring.TutorialMode = false;
}

TEST_F(Tutorial, StoppedAtItsFirstPauseTheTutorialLeavesTheTableWaitingForADeal) {
  Layout.AwaitingStart = true;
  Game.NewGamePending = true;
  Game.GameNumber = Game.RoundNumber = 1;
  Game.SavedSeed = 4711;
  QTimer reader;
  reader.setInterval(1);
  // Unlike the reader of the full round, this one presses Stop at the first live pause.
  QObject::connect(&reader, &QTimer::timeout, [&] {
    if (Next()->isEnabled() && Next()->isVisible() && Commentary().PanelButtonsLive)
      QTest::mouseClick(form->Command1[1], Qt::LeftButton);
  });
  reader.start();
  Scoring.AutoPlayMode = false;
  Scoring.TutorialMode = true;
  EnactAutoPlay(true);
  reader.stop();
  EXPECT_EQ(messages.filter("PLEASE INFORM").size(), 0) << messages.join("\n").toStdString();
  EXPECT_EQ(messages.last(), " Tutorial|Finished.  Resume your game.");
  // By the first pause the cards have been dealt and discarded, yet the stopped run must go back
  // to the deal, with the new game still pending and the start button up.
  EXPECT_EQ(Game.RoundPhase, kPhaseDeal);
  EXPECT_TRUE(Game.NewGamePending);
  EXPECT_TRUE(Layout.AwaitingStart);
}

}  // namespace
